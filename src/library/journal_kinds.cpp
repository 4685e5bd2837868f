#include "library/journal_kinds.h"

#include <sqlite3.h>

#include "library/journal.h"

namespace library {

namespace {

constexpr JournalKind kKinds[] = {
    {"tag", RevertRows, ApplyRows, CheckRows},
    {"rename", RevertRows, ApplyRows, CheckRows},
    {"favourite", RevertRows, ApplyRows, CheckRows},
    {"unfavourite", RevertRows, ApplyRows, CheckRows},
    {"hide", RevertRows, ApplyRows, CheckRows},
    {"unhide", RevertRows, ApplyRows, CheckRows},
    {"import", RevertRows, ApplyRows, CheckRows},
    {"receive", RevertRows, ApplyRows, CheckRows},
    {"export", RevertBankFile, ApplyBankFile, CheckBankFile},
};

// Gives up at the first conflict: a row that is not as the change left it (or found it).
int AbortOnConflict(void* context, int, sqlite3_changeset_iter* iterator) {
  const char* table = nullptr;
  int columns = 0, operation = 0, indirect = 0;
  if (sqlite3changeset_op(iterator, &table, &columns, &operation, &indirect) == SQLITE_OK && table)
    *static_cast<std::string*>(context) = table;
  return SQLITE_CHANGESET_ABORT;
}

std::string Apply(Library::Store& store, std::span<const uint8_t> changes) {
  if (changes.empty()) return "";
  if (ChangesetRows(changes, "") < 0) return "its changes cannot be read";
  std::string conflict = "?";
  int code = sqlite3changeset_apply(store.db.handle(), static_cast<int>(changes.size()),
                                    const_cast<uint8_t*>(changes.data()), nullptr, AbortOnConflict,
                                    &conflict);
  if (code == SQLITE_ABORT) return "the library's " + conflict + " changed since";
  store.Check(code);
  return "";
}

}  // namespace

const JournalKind* FindJournalKind(std::string_view name) {
  for (const JournalKind& kind : kKinds)
    if (name == kind.name) return &kind;
  return nullptr;
}

std::string RevertRows(Library::Store& store, const JournalEntry& entry, FileChanges&) {
  if (entry.changes.empty()) return "";
  if (ChangesetRows(entry.changes, "") < 0) return "its changes cannot be read";
  int size = 0;
  void* inverted = nullptr;
  int code = sqlite3changeset_invert(static_cast<int>(entry.changes.size()), entry.changes.data(),
                                     &size, &inverted);
  if (code != SQLITE_OK) return "its changes cannot be read (" + std::string(sqlite3_errstr(code)) + ")";
  std::string refusal;
  try {
    refusal = Apply(store, {static_cast<const uint8_t*>(inverted), static_cast<size_t>(size)});
  } catch (...) {
    sqlite3_free(inverted);
    throw;
  }
  sqlite3_free(inverted);
  return refusal;
}

std::string ApplyRows(Library::Store& store, const JournalEntry& entry, FileChanges&) {
  return Apply(store, entry.changes);
}

std::string CheckRows(Library::Store&, const JournalEntry& entry) {
  if (ChangesetRows(entry.changes, "") < 0) return "its changes cannot be read";
  return "";
}

}  // namespace library
