#pragma once
// The journal inside: how a change of the library becomes one entry of it. Every change runs in
// one write transaction with the journal recording the rows it writes (every table but the
// journal's own); the entry is written in the same transaction, so a change and its entry land
// together or not at all. A new kind of change is one row of the kinds' table (journal_kinds.h)
// and one call of JournalChange (or a JournalRecording around code that holds its own
// transaction).
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/store.h"

namespace library {

constexpr int kSoundsWritten = -1;

// What the log says of a change, filled in by the change itself.
struct JournalNote {
  std::string what;  // one line, lower case, as the log and the browser show it
  int sounds = 0;    // how many sounds it changed; kSoundsWritten counts the rows it wrote
  // Writes what the kind keeps beside its entry (its id given), in the same transaction. An
  // entry with one is kept even when the change wrote no row of the library.
  std::function<void(int64_t entry)> attach;
};

// Records the rows changed on `store` from now on; made inside an open write transaction.
class JournalRecording {
 public:
  explicit JournalRecording(Library::Store& store);
  ~JournalRecording();
  JournalRecording(const JournalRecording&) = delete;
  JournalRecording& operator=(const JournalRecording&) = delete;

  // Writes the entry of kind `kind` (a row of the kinds' table) and clears the redo list; a
  // change that wrote nothing (and attaches nothing) leaves no entry. Throws StoreFailure.
  void Finish(std::string_view kind, const JournalNote& note);

 private:
  std::vector<uint8_t> Changes();

  Library::Store& store_;
  sqlite3_session* session_ = nullptr;
};

// Store::Change with the change journalled: `change` does its work and fills in the note; it
// gives "" to commit or a refusal, which rolls back and writes no entry.
std::string JournalChange(Library::Store& store, std::string_view kind,
                          const std::function<std::string(JournalNote& note)>& change);

// The number of rows of `table` (every table for "") a changeset touches; -1 when the bytes are
// no changeset.
int ChangesetRows(std::span<const uint8_t> changes, std::string_view table);

// "" when every entry of the journal is well formed (a known kind, its changes readable, its
// files kept, the undone ones the newest), else the first fault in one line. Throws StoreFailure.
std::string CheckJournal(Library::Store& store);

}  // namespace library
