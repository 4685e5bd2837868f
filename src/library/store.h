#pragma once
// What the library's parts share inside: the open database and the failure that a store
// operation raises when SQLite refuses (caught at the edge of every Library call, where it
// becomes the reason that call gives back).
#include <functional>
#include <optional>
#include <string>

#include "library/library.h"
#include "library/sqlite_handle.h"

namespace library {

using StoreFailure = SqliteFailure;

struct Library::Store {
  std::string path;
  Database db;
  std::string notice;  // what opening did, for Library::notice()

  // A prepared statement; throws StoreFailure when SQLite cannot prepare it.
  Statement Prepare(std::string_view sql);
  // Throws StoreFailure with the connection's message when `code` is not one of the good ones.
  void Check(int code);
  void Execute(const char* sql);
  // Runs `change` in one write transaction: committed when it gives "", rolled back when it
  // gives a refusal or the store fails. The refusal or the failure's line, else "".
  std::string Change(const std::function<std::string()>& change);

  // The tags of rows read with ReadSoundRow (sound_row.h), for the rows a list keeps.
  void FillTags(std::vector<SoundRow>& rows);
  // Short ids are as long as the library needs: kShortIdDigits, or more where two sounds share
  // their first digits (kept in the settings, brought up to date by every import).
  void FillShortIds(std::vector<SoundRow>& rows);
  void UpdateShortIdDigits();
  // Library::Resolve, throwing StoreFailure when the library cannot be read.
  std::optional<SoundId> Resolve(std::string_view prefix, std::string& error);

  std::optional<Statement> tags_of_sound;  // prepared on first use
};

// Holds one read transaction over the calls inside it, so that a search and the rows it fills
// in see one state of the library, and take the database's read lock once. Does nothing inside a
// transaction already open.
class ReadTransaction {
 public:
  explicit ReadTransaction(Database& db) : db_(db), owned_(sqlite3_get_autocommit(db.handle()) != 0) {
    if (owned_) db_.Execute("BEGIN");
  }
  ~ReadTransaction() {
    if (owned_) db_.Execute("COMMIT");
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Database& db_;
  bool owned_;
};

// The name a received patch or a .syx program is given ("Patch ", the number in three columns,
// a blank) as an SQL GLOB pattern. Such a name gives way to the first real name the sound is
// seen under.
constexpr const char* kGeneratedNamePattern = "Patch [ 0-9][ 0-9][0-9] ";

}  // namespace library
