// The bank files of the journal: export --into keeps the bank's bytes before and after beside its
// entry, and undo and redo put the file back through the safe replacement, under the bank file's
// lock. A file that holds neither (someone changed it since) refuses the step; one that already
// holds what the step would write (a step cut short between the file and the commit) is taken as
// done.
#include <algorithm>

#include "interchange/bank_io.h"
#include "interchange/bank_io.h"
#include "library/journal.h"
#include "library/journal_kinds.h"
#include "system/file_stamp.h"

namespace library {

std::optional<std::vector<uint8_t>> FileChanges::Current(const std::string& path,
                                                         std::string& problem) {
  auto found = files_.find(path);
  if (found != files_.end()) return found->second.bytes;
  File file;
  file.lock = std::make_unique<interchange::BankFileLock>();
  if (std::string refusal = file.lock->Acquire(path); !refusal.empty()) {
    problem = path + ": " + refusal;
    return std::nullopt;
  }
  if (std::string failure = interchange::ReadFileBytes(path, file.bytes);
      !failure.empty()) {
    problem = path + ": " + failure;
    return std::nullopt;
  }
  return files_.emplace(path, std::move(file)).first->second.bytes;
}

void FileChanges::Set(const std::string& path, std::span<const uint8_t> bytes) {
  File& file = files_[path];
  file.bytes.assign(bytes.begin(), bytes.end());
  file.changed = true;
}

std::string FileChanges::WriteAll() {
  for (auto& [path, file] : files_) {
    if (!file.changed) continue;
    if (std::string failure = interchange::ReplaceFile(path, file.bytes.data(), file.bytes.size());
        !failure.empty())
      return path + ": " + failure;
    file.changed = false;
  }
  return "";
}

namespace {

struct BankChange {
  std::string path;
  std::vector<uint8_t> before, after;
};

std::optional<BankChange> ReadBankChange(Library::Store& store, int64_t entry) {
  Statement read = store.Prepare("SELECT path, before, after FROM journal_banks WHERE entry = ?");
  read.Bind(1, entry);
  if (!read.Next()) return std::nullopt;
  std::span<const uint8_t> before = read.Blob(1), after = read.Blob(2);
  return BankChange{read.Text(0), {before.begin(), before.end()}, {after.begin(), after.end()}};
}

// The file from `from` to `to`, as the entries before this one in the same step leave it.
std::string Turn(FileChanges& files, const BankChange& change, const std::vector<uint8_t>& from,
                 const std::vector<uint8_t>& to) {
  std::string problem;
  std::optional<std::vector<uint8_t>> now = files.Current(change.path, problem);
  if (!now) return problem;
  if (*now == to) return "";
  if (*now != from) return change.path + " has changed since";
  files.Set(change.path, to);
  return "";
}

}  // namespace

std::string RevertBankFile(Library::Store& store, const JournalEntry& entry, FileChanges& files) {
  std::optional<BankChange> change = ReadBankChange(store, entry.id);
  if (!change) return "its bank file is not in the journal";
  if (std::string refusal = Turn(files, *change, change->after, change->before); !refusal.empty())
    return refusal;
  return RevertRows(store, entry, files);
}

std::string ApplyBankFile(Library::Store& store, const JournalEntry& entry, FileChanges& files) {
  std::optional<BankChange> change = ReadBankChange(store, entry.id);
  if (!change) return "its bank file is not in the journal";
  if (std::string refusal = Turn(files, *change, change->before, change->after); !refusal.empty())
    return refusal;
  return ApplyRows(store, entry, files);
}

std::string CheckBankFile(Library::Store& store, const JournalEntry& entry) {
  std::optional<BankChange> change = ReadBankChange(store, entry.id);
  if (!change) return "its bank file is not in the journal";
  if (change->path.empty() || change->path[0] != '/') return "its bank file has no full path";
  return CheckRows(store, entry);
}

std::string Library::ReplaceBankFile(const std::string& path, std::span<const uint8_t> before,
                                     std::span<const uint8_t> after, const std::string& what,
                                     int sounds) {
  std::string full = sys::ResolvedPath(path);
  if (full.empty()) return path + ": " + "no such file";
  int64_t kept = 0;
  std::string refusal = JournalChange(*store_, "export", [&](JournalNote& note) {
    note.what = what;
    note.sounds = sounds;
    note.attach = [&](int64_t entry) {
      Statement keep = store_->Prepare(
          "INSERT INTO journal_banks(entry, path, before, after) VALUES (?, ?, ?, ?)");
      keep.Bind(1, entry).Bind(2, full).BindBlob(3, before).BindBlob(4, after);
      store_->Check(keep.Run());
      kept = entry;
    };
    return "";
  });
  if (!refusal.empty()) return refusal;
  // The entry is in first: a write cut short leaves an entry whose file holds its bytes before,
  // which undo takes as undone already.
  if (std::string failure = interchange::ReplaceFile(full, after.data(), after.size());
      !failure.empty()) {
    store_->Change([&] {
      for (const char* sql : {"DELETE FROM journal WHERE id = ?", "DELETE FROM journal_banks WHERE entry = ?"}) {
        Statement forget = store_->Prepare(sql);
        forget.Bind(1, kept);
        store_->Check(forget.Run());
      }
      return std::string();
    });
    return path + ": " + failure;
  }
  return "";
}

}  // namespace library
