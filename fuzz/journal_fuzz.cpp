// Any bytes as the changes of a journal entry (a library is a file from outside): the journal's
// check, undo and redo each answer with "" or one line, and never fault.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "library/library.h"
#include "small_library.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool OneLine(const std::string& text) { return text.find('\n') == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path;
  library::Library& library = SmallLibrary("journal", &path);
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
  sqlite3_stmt* add = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO journal(kind, time, what, sounds, undone, changes) "
                     "VALUES ('tag', 1, 'fuzzed', 1, ?, ?)",
                     -1, &add, nullptr);
  sqlite3_bind_int(add, 1, size > 0 && data[0] == 0x55);
  sqlite3_bind_blob(add, 2, data, static_cast<int>(size), SQLITE_TRANSIENT);
  sqlite3_step(add);
  sqlite3_finalize(add);

  Check(OneLine(library.CheckJournal()));
  library::JournalStepResult undone = library.Undo(1);
  Check(OneLine(undone.error) && (undone.ok() ? undone.whats.size() == 1 : undone.whats.empty()));
  library::JournalStepResult redone = library.Redo(1);
  Check(OneLine(redone.error));
  std::string error;
  library.Log(0, error);
  Check(OneLine(error));

  // The next input starts from the snapshot's entry alone.
  sqlite3_exec(db, "DELETE FROM journal WHERE id > 1", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}
