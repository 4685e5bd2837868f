// Library::Import and Library::AddSnapshot: patches into sounds and sightings, in one
// transaction each. The files are read first (import_reading.h) and their patches gathered;
// then each sound is written once, in key order, with all its sightings behind it, which keeps
// the writes to the database's trees close together.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <unordered_set>

#include "bank/name_text.h"
#include "interchange/bank_format.h"
#include "library/archive_walk.h"
#include "library/import_reading.h"
#include "library/journal.h"
#include "library/library.h"
#include "library/name_match.h"
#include "library/store.h"
#include "library/suggested_tags.h"

namespace library {

namespace {

constexpr const char* kInstrumentPath = "instrument";
constexpr int kTagSuggested = 1;

std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.lexically_normal().string();
}

// The files an import reads, in order: the named files, and under each named folder every bank
// file and archive, sorted by path. Anything else inside a folder is not a bank and is passed by.
std::vector<std::string> Inputs(const std::vector<std::string>& paths, ImportSummary& summary) {
  std::vector<std::string> files;
  for (const std::string& given : paths) {
    std::string path = AbsolutePath(given);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> found;
    std::filesystem::recursive_directory_iterator walk(
        path, std::filesystem::directory_options::skip_permission_denied, error);
    for (auto end = std::filesystem::recursive_directory_iterator(); !error && walk != end;
         walk.increment(error)) {
      std::error_code kind_error;
      if (!walk->is_regular_file(kind_error)) continue;
      std::string name = walk->path().string();
      if (interchange::IsBankFileName(name) || IsArchiveName(name)) found.push_back(name);
    }
    if (error) {
      summary.refusals.push_back(given + ": " + error.message());
      ++summary.files_refused;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

bool IsGenerated(const std::string& name) {
  return sqlite3_strglob(kGeneratedNamePattern, name.c_str()) == 0;
}

class Importer {
 public:
  Importer(Library::Store& store, ImportSummary& summary, int64_t now)
      : store_(store), summary_(summary), now_(now) {
    find_source_ = store.Prepare("SELECT 1 FROM sources WHERE hash = ? AND path = ?");
    add_source_ = store.Prepare("INSERT INTO sources(kind, path, hash, seen) VALUES (?, ?, ?, ?)");
  }

  void TakeInput(InputRead& input) {
    if (input.archive && input.failure.empty() && Known(input.archive_hash, input.path)) {
      ++summary_.files_skipped;
      return;
    }
    int refused_before = summary_.files_refused;
    for (BankItem& item : input.items) TakeItem(item);
    if (!input.failure.empty()) {
      Refuse(input.path, input.failure);
      return;
    }
    // Only an archive read whole, every member taken, is skipped when met again.
    if (input.archive && summary_.files_refused == refused_before)
      AddSource(SourceKind::kArchiveMember, input.path, &input.archive_hash);
  }

  void TakePatch(int64_t source, int program, const PatchRecord& record, std::string name) {
    ++summary_.patches_seen;
    pending_.push_back({RowKeyOf(SoundIdOf(record)), source, program, HeldRecord(record), std::move(name)});
  }

  void Refuse(const std::string& path, const std::string& reason) {
    summary_.refusals.push_back(path + ": " + reason);
    ++summary_.files_refused;
  }

  int64_t AddSource(SourceKind kind, const std::string& path, const Sha256Digest* hash) {
    add_source_.Bind(1, static_cast<int64_t>(kind)).Bind(2, path);
    if (hash != nullptr) add_source_.BindBlob(3, *hash);
    else add_source_.BindNull(3);
    add_source_.Bind(4, now_);
    store_.Check(add_source_.Run());
    if (hash != nullptr) seen_hashes_.insert(std::string(hash->begin(), hash->end()) + path);
    return store_.db.LastInsertId();
  }

  // Writes the gathered patches: each sound once, then its sightings.
  void Store() {
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
      return a.key != b.key ? a.key < b.key
             : a.source != b.source ? a.source < b.source
                                    : a.program < b.program;
    });
    Statement read = store_.Prepare(
        "SELECT record, name, names, renamed, sightings FROM sounds WHERE id = ?");
    Statement insert = store_.Prepare(
        "INSERT INTO sounds(id, record, name, names, sightings, added) VALUES (?, ?, ?, ?, ?, ?)");
    Statement update =
        store_.Prepare("UPDATE sounds SET name = ?, names = ?, sightings = ? WHERE id = ?");
    SightingWriter sightings_out(store_);
    // With many patches to place, the ids already in the library are read at once, so that only
    // those sounds are looked up one by one.
    std::unordered_set<int64_t> existing;
    bool all_known = pending_.size() > kManyPatches;
    if (all_known) {
      Statement ids = store_.Prepare("SELECT id FROM sounds");
      while (ids.Next()) existing.insert(ids.Int(0));
    }
    Statement tag = store_.Prepare("INSERT OR IGNORE INTO tags(sound, tag, state) VALUES (?, ?, ?)");
    for (size_t first = 0; first < pending_.size();) {
      size_t end = first;
      while (end < pending_.size() && pending_[end].key == pending_[first].key) ++end;
      const Pending& lead = pending_[first];
      bool known = false;
      if (!all_known || existing.count(lead.key)) {
        read.Bind(1, lead.key);
        known = read.Next();
      }
      std::string name = lead.name, names;
      int64_t sightings = 0;
      bool renamed = false;
      if (known) {
        std::span<const uint8_t> stored = read.Blob(0);
        if (!std::equal(stored.begin(), stored.end(), lead.record.begin(), lead.record.end()))
          throw StoreFailure("two different records share the sound id " +
                             SoundIdHex(SoundIdOfRowKey(lead.key)));
        name = read.Text(1);
        names = read.Text(2);
        renamed = read.Int(3) != 0;
        sightings = read.Int(4);
      }
      read.Reset();
      std::vector<const std::string*> suggesting;
      for (size_t i = first; i < end; ++i) {
        const Pending& patch = pending_[i];
        std::string lower = LowerCase(patch.name);
        bool known_name = false;
        for (size_t start = 0; !names.empty() && start <= names.size() && !known_name;) {
          size_t stop = std::min(names.find('\n', start), names.size());
          known_name = names.compare(start, stop - start, lower) == 0;
          start = stop + 1;
        }
        if (!known_name) names += (names.empty() ? "" : "\n") + lower;
        // Every real name the sound is seen under suggests its tags, not only the first.
        if (!known_name && !IsGenerated(patch.name)) suggesting.push_back(&patch.name);
        // A generated name gives way to the first real one, unless the user named the sound.
        if (!renamed && IsGenerated(name) && !IsGenerated(patch.name)) name = patch.name;
      }
      if (known) {
        summary_.already_known += static_cast<int>(end - first);
        update.Bind(1, name).Bind(2, names).Bind(3, sightings + static_cast<int64_t>(end - first)).Bind(4, lead.key);
        store_.Check(update.Run());
      } else {
        ++summary_.new_sounds;
        summary_.already_known += static_cast<int>(end - first - 1);
        insert.Bind(1, lead.key).BindBlob(2, lead.record).Bind(3, name).Bind(4, names)
            .Bind(5, static_cast<int64_t>(end - first)).Bind(6, now_);
        store_.Check(insert.Run());
      }
      // A suggestion the user took or dropped stays as it is (OR IGNORE).
      for (const std::string* seen_name : suggesting) {
        for (const std::string& suggested : SuggestedTags(*seen_name)) {
          tag.Bind(1, lead.key).Bind(2, suggested).Bind(3, int64_t{kTagSuggested});
          store_.Check(tag.Run());
        }
      }
      for (size_t i = first; i < end; ++i) sightings_out.Add(pending_[i]);
      first = end;
    }
    sightings_out.Flush();
    pending_.clear();
    store_.UpdateShortIdDigits();
  }

 private:
  static constexpr size_t kManyPatches = 5000;

  struct Pending {
    int64_t key;
    int64_t source;
    int program;
    PatchRecord record;
    std::string name;
  };

  // Sightings written a few dozen rows a statement.
  class SightingWriter {
   public:
    explicit SightingWriter(Library::Store& store) : store_(store) {
      std::string sql = "INSERT INTO sightings(sound, source, program, name) VALUES (?, ?, ?, ?)";
      one_ = store.Prepare(sql);
      for (size_t i = 1; i < kRows; ++i) sql += ", (?, ?, ?, ?)";
      many_ = store.Prepare(sql);
    }
    void Add(const Pending& patch) {
      waiting_.push_back(&patch);
      if (waiting_.size() == kRows) {
        for (size_t i = 0; i < kRows; ++i) Bind(many_, static_cast<int>(4 * i), *waiting_[i]);
        store_.Check(many_.Run());
        waiting_.clear();
      }
    }
    void Flush() {
      for (const Pending* patch : waiting_) {
        Bind(one_, 0, *patch);
        store_.Check(one_.Run());
      }
      waiting_.clear();
    }

   private:
    static constexpr size_t kRows = 32;
    static void Bind(Statement& statement, int at, const Pending& patch) {
      statement.Bind(at + 1, patch.key).Bind(at + 2, patch.source)
          .Bind(at + 3, int64_t{patch.program}).Bind(at + 4, patch.name);
    }
    Library::Store& store_;
    Statement one_, many_;
    std::vector<const Pending*> waiting_;
  };

  // The same content at the same path: met before. The same content elsewhere is another place
  // its sounds are seen.
  bool Known(const Sha256Digest& hash, const std::string& path) {
    if (seen_hashes_.count(std::string(hash.begin(), hash.end()) + path)) return true;
    find_source_.BindBlob(1, hash).Bind(2, path);
    bool known = find_source_.Next();
    find_source_.Reset();
    return known;
  }

  void TakeItem(const BankItem& item) {
    if (!item.refusal.empty()) {
      Refuse(item.path, item.refusal);
      return;
    }
    if (Known(item.hash, item.path)) {
      ++summary_.files_skipped;
      return;
    }
    int64_t source = AddSource(item.kind, item.path, &item.hash);
    ++summary_.files_read;
    // The reader's warnings, as tulvex-bank gives them for the same file.
    if (!item.warnings.empty()) ++summary_.files_warned;
    for (const std::string& warning : item.warnings)
      summary_.warnings.push_back(item.path + ": " + warning);
    if (item.unlisted_warnings > 0)
      summary_.warnings.push_back(item.path + ": " + std::to_string(item.unlisted_warnings) +
                                  " more warning" + (item.unlisted_warnings == 1 ? "" : "s") +
                                  " not shown");
    for (int n = 0; n < kPatchCount; ++n) {
      auto slot = static_cast<size_t>(n);
      if (item.held[slot] && item.bank.names[slot][0] != '\0')
        TakePatch(source, n, item.bank.records[slot], NameText(item.bank.names[slot]));
    }
  }

  Library::Store& store_;
  ImportSummary& summary_;
  int64_t now_;
  Statement find_source_, add_source_;
  std::vector<Pending> pending_;
  std::unordered_set<std::string> seen_hashes_;
};

}  // namespace

ImportSummary Library::Import(const std::vector<std::string>& paths,
                              const ImportProgress& progress) {
  ImportSummary summary;
  std::vector<std::string> files = Inputs(paths, summary);
  try {
    store_->Execute("BEGIN IMMEDIATE");
    try {
      JournalRecording journal(*store_);
      Importer importer(*store_, summary, static_cast<int64_t>(std::time(nullptr)));
      int done = 0, total = static_cast<int>(files.size());
      if (progress) progress(0, total);
      ReadInputs(files, [&](InputRead& input) {
        importer.TakeInput(input);
        if (progress) progress(++done, total);
      });
      importer.Store();
      journal.Finish("import", {.what = "imported " + std::to_string(summary.files_read) +
                                            (summary.files_read == 1 ? " file: " : " files: ") +
                                            std::to_string(summary.new_sounds) +
                                            (summary.new_sounds == 1 ? " new sound" : " new sounds"),
                                .sounds = kSoundsWritten, .attach = {}});
      store_->Execute("COMMIT");
    } catch (...) {
      store_->db.Execute("ROLLBACK");
      throw;
    }
  } catch (const StoreFailure& failure) {
    ImportSummary failed;
    failed.error = std::string(failure.what()) + "; the library is as it was";
    return failed;
  }
  return summary;
}

int Library::AddSnapshot(const PatchBankData& bank, int64_t taken, std::string& error) {
  try {
    store_->Execute("BEGIN IMMEDIATE");
    try {
      JournalRecording journal(*store_);
      ImportSummary ignored;
      Importer importer(*store_, ignored, taken);
      int64_t source = importer.AddSource(SourceKind::kInstrument, kInstrumentPath, nullptr);
      Statement add = store_->Prepare("INSERT INTO snapshots(source, taken) VALUES (?, ?)");
      add.Bind(1, source).Bind(2, taken);
      store_->Check(add.Run());
      int64_t snapshot = store_->db.LastInsertId();
      Statement program = store_->Prepare(
          "INSERT INTO snapshot_programs(snapshot, program, sound) VALUES (?, ?, ?)");
      for (int n = 0; n < kPatchCount; ++n) {
        auto slot = static_cast<size_t>(n);
        if (bank.names[slot][0] == '\0') continue;
        importer.TakePatch(source, n, bank.records[slot], NameText(bank.names[slot]));
        program.Bind(1, snapshot).Bind(2, int64_t{n}).Bind(3, RowKeyOf(SoundIdOf(bank.records[slot])));
        store_->Check(program.Run());
      }
      importer.Store();
      journal.Finish("receive", {.what = "received snapshot " + std::to_string(snapshot),
                                 .sounds = kSoundsWritten, .attach = {}});
      store_->Execute("COMMIT");
      return static_cast<int>(snapshot);
    } catch (...) {
      store_->db.Execute("ROLLBACK");
      throw;
    }
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return 0;
  }
}

}  // namespace library
