// The journal: recording a change as one entry, the log, undo and redo, and the check that every
// entry is well formed.
#include "library/journal.h"

#include <cstring>
#include <ctime>

#include "library/journal_kinds.h"

namespace library {

namespace {

// Every table of the library but the journal's own (and SQLite's).
int IsJournalled(void*, const char* table) {
  return std::strncmp(table, "journal", 7) != 0 && std::strncmp(table, "sqlite_", 7) != 0;
}

std::string SqliteLine(const char* doing, int code) {
  return std::string(doing) + " (" + sqlite3_errstr(code) + ")";
}

}  // namespace

JournalRecording::JournalRecording(Library::Store& store) : store_(store) {
  int code = sqlite3session_create(store.db.handle(), "main", &session_);
  if (code == SQLITE_OK) {
    sqlite3session_table_filter(session_, IsJournalled, nullptr);
    code = sqlite3session_attach(session_, nullptr);
  }
  if (code != SQLITE_OK) {
    if (session_ != nullptr) sqlite3session_delete(session_);
    session_ = nullptr;
    throw StoreFailure(store.path + ": " + SqliteLine("the journal cannot record the change", code));
  }
}

JournalRecording::~JournalRecording() {
  if (session_ != nullptr) sqlite3session_delete(session_);
}

std::vector<uint8_t> JournalRecording::Changes() {
  int size = 0;
  void* changes = nullptr;
  int code = sqlite3session_changeset(session_, &size, &changes);
  if (code != SQLITE_OK)
    throw StoreFailure(store_.path + ": " + SqliteLine("the journal cannot keep the change", code));
  const auto* bytes = static_cast<const uint8_t*>(changes);
  std::vector<uint8_t> kept(bytes, bytes + size);
  sqlite3_free(changes);
  return kept;
}

void JournalRecording::Finish(std::string_view kind, const JournalNote& note) {
  std::vector<uint8_t> changes = Changes();
  sqlite3session_delete(session_);
  session_ = nullptr;
  if (changes.empty() && !note.attach) return;
  int sounds = note.sounds == kSoundsWritten ? ChangesetRows(changes, "sounds") : note.sounds;
  // A new change ends what could be redone.
  store_.Execute(
      "DELETE FROM journal_banks WHERE entry IN (SELECT id FROM journal WHERE undone = 1);"
      "DELETE FROM journal WHERE undone = 1");
  Statement add = store_.Prepare(
      "INSERT INTO journal(kind, time, what, sounds, changes) VALUES (?, ?, ?, ?, ?)");
  add.Bind(1, kind).Bind(2, static_cast<int64_t>(std::time(nullptr))).Bind(3, note.what)
      .Bind(4, int64_t{sounds}).BindBlob(5, changes);
  store_.Check(add.Run());
  if (note.attach) note.attach(store_.db.LastInsertId());
}

std::string JournalChange(Library::Store& store, std::string_view kind,
                          const std::function<std::string(JournalNote& note)>& change) {
  return store.Change([&]() -> std::string {
    JournalRecording recording(store);
    JournalNote note;
    if (std::string refusal = change(note); !refusal.empty()) return refusal;
    recording.Finish(kind, note);
    return "";
  });
}

namespace {

// A changeset's layout, walked before SQLite reads it: a table's header ('T', the number of
// columns, a primary-key flag each, the name and a NUL), then its changes (the operation, the
// indirect flag, one value a column, two for an update), each value its type and bytes. SQLite's
// own reader can lose itself in a damaged one (a column count that runs past the end), so a
// journal entry from a damaged library is refused here first.
class ChangesetWalk {
 public:
  explicit ChangesetWalk(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool WellFormed() {
    int64_t columns = 0;
    while (at_ < bytes_.size()) {
      uint8_t op = bytes_[at_++];
      if (op == 'T') {
        if (!Varint(columns) || columns < 1 || columns > kMostColumns) return false;
        if (!Skip(static_cast<size_t>(columns))) return false;
        while (at_ < bytes_.size() && bytes_[at_] != 0) ++at_;
        if (!Skip(1)) return false;
        continue;
      }
      if (columns == 0 || (op != SQLITE_INSERT && op != SQLITE_DELETE && op != SQLITE_UPDATE))
        return false;
      if (!Skip(1)) return false;  // the indirect flag
      for (int64_t n = op == SQLITE_UPDATE ? 2 * columns : columns; n > 0; --n)
        if (!Value()) return false;
    }
    return true;
  }

 private:
  static constexpr int64_t kMostColumns = 2000;

  bool Skip(size_t count) {
    if (count > bytes_.size() - at_) return false;
    at_ += count;
    return true;
  }
  // SQLite's variable-length integer, kept to 31 bits: the most a count or a length may be.
  bool Varint(int64_t& value) {
    value = 0;
    for (int n = 0; n < 5; ++n) {
      if (at_ >= bytes_.size()) return false;
      uint8_t byte = bytes_[at_++];
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return value <= 0x7FFFFFFF;
    }
    return false;
  }
  bool Value() {
    if (at_ >= bytes_.size()) return false;
    uint8_t type = bytes_[at_++];
    int64_t length = 0;
    switch (type) {
      case 0:                                  // no value (an update's unchanged column)
      case SQLITE_NULL: return true;
      case SQLITE_INTEGER:
      case SQLITE_FLOAT: return Skip(8);
      case SQLITE_TEXT:
      case SQLITE_BLOB: return Varint(length) && Skip(static_cast<size_t>(length));
      default: return false;
    }
  }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

int ChangesetRows(std::span<const uint8_t> changes, std::string_view table) {
  if (!ChangesetWalk(changes).WellFormed()) return -1;
  sqlite3_changeset_iter* iterator = nullptr;
  if (sqlite3changeset_start(&iterator, static_cast<int>(changes.size()),
                             const_cast<uint8_t*>(changes.data())) != SQLITE_OK)
    return -1;
  int rows = 0, code = SQLITE_OK;
  while ((code = sqlite3changeset_next(iterator)) == SQLITE_ROW) {
    const char* name = nullptr;
    int columns = 0, operation = 0, indirect = 0;
    if (sqlite3changeset_op(iterator, &name, &columns, &operation, &indirect) != SQLITE_OK) {
      code = SQLITE_CORRUPT;
      break;
    }
    if (table.empty() || table == name) ++rows;
  }
  bool read = sqlite3changeset_finalize(iterator) == SQLITE_OK && code == SQLITE_DONE;
  return read ? rows : -1;
}

namespace {

constexpr const char* kEntryColumns = "id, kind, time, what, sounds, undone, changes";

JournalEntry ReadEntry(const Statement& read) {
  JournalEntry entry;
  entry.id = read.Int(0);
  entry.kind = read.Text(1);
  entry.time = read.Int(2);
  entry.what = read.Text(3);
  entry.sounds = static_cast<int>(read.Int(4));
  entry.undone = read.Int(5) != 0;
  std::span<const uint8_t> changes = read.Blob(6);
  entry.changes.assign(changes.begin(), changes.end());
  return entry;
}

std::string Changes(int count) { return std::to_string(count) + (count == 1 ? " change" : " changes"); }

// Undo (or redo) of the last `count` entries, in one transaction: every entry's rows, then the
// files, then the commit.
JournalStepResult Step(Library::Store& store, int count, bool undo) {
  const char* verb = undo ? "undo" : "redo";
  const char* done = undo ? "undone" : "redone";
  JournalStepResult result;
  FileChanges files;
  std::string refusal = store.Change([&]() -> std::string {
    result.whats.clear();
    Statement list = store.Prepare(
        std::string("SELECT ") + kEntryColumns + " FROM journal WHERE undone = " +
        (undo ? "0 ORDER BY id DESC" : "1 ORDER BY id") + " LIMIT ?");
    list.Bind(1, int64_t{count});
    std::vector<JournalEntry> entries;
    while (list.Next()) entries.push_back(ReadEntry(list));
    if (entries.empty()) return std::string("nothing to ") + verb;
    if (static_cast<int>(entries.size()) < count)
      return "only " + Changes(static_cast<int>(entries.size())) + " to " + verb + "; nothing " + done;
    Statement mark = store.Prepare("UPDATE journal SET undone = ? WHERE id = ?");
    for (const JournalEntry& entry : entries) {
      const JournalKind* kind = FindJournalKind(entry.kind);
      std::string reason = !kind ? "a change of a kind this program does not know"
                                 : (undo ? kind->revert : kind->apply)(store, entry, files);
      if (!reason.empty())
        return std::string("cannot ") + verb + " \"" + entry.what + "\": " + reason + "; nothing " + done;
      mark.Bind(1, int64_t{undo}).Bind(2, entry.id);
      store.Check(mark.Run());
      result.whats.push_back(entry.what);
    }
    return files.WriteAll();
  });
  if (!refusal.empty()) {
    result.error = refusal;
    result.whats.clear();
  }
  return result;
}

}  // namespace

std::string CheckJournal(Library::Store& store) {
  Statement all = store.Prepare(std::string("SELECT ") + kEntryColumns + " FROM journal ORDER BY id");
  int64_t first_undone = 0;
  while (all.Next()) {
    JournalEntry entry = ReadEntry(all);
    std::string fault;
    const JournalKind* kind = FindJournalKind(entry.kind);
    if (!kind) fault = "a kind this program does not know (\"" + entry.kind + "\")";
    else if (entry.what.empty()) fault = "it says nothing of what it changed";
    else if (entry.time <= 0 || entry.sounds < 0 || all.Int(5) < 0 || all.Int(5) > 1)
      fault = "its time, sounds or state is out of range";
    else if (!entry.undone && first_undone != 0)
      fault = "done after entry " + std::to_string(first_undone) + ", which is undone";
    else fault = kind->check(store, entry);
    if (!fault.empty()) return "journal entry " + std::to_string(entry.id) + ": " + fault;
    if (entry.undone && first_undone == 0) first_undone = entry.id;
  }
  Statement orphans = store.Prepare(
      "SELECT entry FROM journal_banks WHERE entry NOT IN (SELECT id FROM journal) LIMIT 1");
  if (orphans.Next())
    return "journal bank file of entry " + std::to_string(orphans.Int(0)) + ": no such entry";
  return "";
}

std::vector<JournalLine> Library::Log(int limit, std::string& error) {
  std::vector<JournalLine> lines;
  try {
    Statement list = store_->Prepare(
        "SELECT id, time, what, sounds, undone FROM journal ORDER BY id DESC LIMIT ?");
    list.Bind(1, int64_t{limit > 0 ? limit : -1});
    while (list.Next())
      lines.push_back({list.Int(0), list.Int(1), list.Text(2), static_cast<int>(list.Int(3)),
                       list.Int(4) != 0});
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return {};
  }
  return lines;
}

JournalStepResult Library::Undo(int count) { return Step(*store_, count, true); }
JournalStepResult Library::Redo(int count) { return Step(*store_, count, false); }

std::string Library::CheckJournal() {
  try {
    ReadTransaction reading(store_->db);
    return library::CheckJournal(*store_);
  } catch (const StoreFailure& failure) {
    return failure.what();
  }
}

}  // namespace library
