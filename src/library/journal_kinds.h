#pragma once
// The kinds of journal entry, one row each: how an entry of the kind is undone (revert), done
// again (apply) and found well formed (check). The rows a change wrote come back through its
// changeset for every kind; a kind that also changed a file outside the database reverts and
// applies that too. A later kind of change is one more row here.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/bank_file_lock.h"
#include "library/store.h"

namespace library {

// One entry as the journal holds it.
struct JournalEntry {
  int64_t id = 0;
  std::string kind;
  int64_t time = 0;
  std::string what;
  int sounds = 0;
  bool undone = false;
  std::vector<uint8_t> changes;
};

// The files an undo or redo of several entries replaces, each under its lock from its first
// reading to the end: read once, then seen as the entries before left it, and written only once
// every entry could be undone.
class FileChanges {
 public:
  // The bytes `path` holds as the entries so far leave it; none with the reason in `problem`.
  std::optional<std::vector<uint8_t>> Current(const std::string& path, std::string& problem);
  void Set(const std::string& path, std::span<const uint8_t> bytes);
  // Writes every file that was Set, through the safe replacement: "" or the first failure.
  std::string WriteAll();

 private:
  struct File {
    std::unique_ptr<interchange::BankFileLock> lock;
    std::vector<uint8_t> bytes;
    bool changed = false;
  };
  std::map<std::string, File> files_;
};

// "" when done, else why the entry can no longer be done (nothing is then changed); throws
// StoreFailure when the store fails.
using JournalStep = std::string (*)(Library::Store& store, const JournalEntry& entry,
                                    FileChanges& files);
// "" when the entry is well formed, else what is wrong with it.
using JournalCheck = std::string (*)(Library::Store& store, const JournalEntry& entry);

struct JournalKind {
  const char* name;
  JournalStep revert;
  JournalStep apply;
  JournalCheck check;
};

// The kind of that name; null for a kind this program does not know.
const JournalKind* FindJournalKind(std::string_view name);

// The steps of a change of rows alone: its changeset inverted, or applied again. A row changed
// since (which only a change outside the journal can do) refuses the step.
std::string RevertRows(Library::Store& store, const JournalEntry& entry, FileChanges& files);
std::string ApplyRows(Library::Store& store, const JournalEntry& entry, FileChanges& files);
std::string CheckRows(Library::Store& store, const JournalEntry& entry);

// The steps of export --into (journal_bank_files.cpp): the rows, and the bank file put back to
// its bytes before (or after) the export, refused when the file holds neither.
std::string RevertBankFile(Library::Store& store, const JournalEntry& entry, FileChanges& files);
std::string ApplyBankFile(Library::Store& store, const JournalEntry& entry, FileChanges& files);
std::string CheckBankFile(Library::Store& store, const JournalEntry& entry);

}  // namespace library
