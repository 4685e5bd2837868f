// Library::Import and Library::AddSnapshot: patches into sounds and sightings, in one
// transaction each.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "library/archive_walk.h"
#include "library/bank_bytes.h"
#include "library/library.h"
#include "library/sha256.h"
#include "library/store.h"
#include "library/suggested_tags.h"

namespace library {

namespace {

constexpr const char* kInstrumentPath = "instrument";

// Tag states in the tags table.
constexpr int kTagTaken = 0, kTagSuggested = 1;

std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.lexically_normal().string();
}

// The files an import reads, in order: the named files, and under each named folder every bank
// file and archive, sorted by path. Anything else inside a folder is not a bank and is passed by.
std::vector<std::string> Inputs(const std::vector<std::string>& paths, ImportSummary& summary) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      std::vector<std::string> found;
      std::filesystem::recursive_directory_iterator walk(
          path, std::filesystem::directory_options::skip_permission_denied, error);
      for (auto end = std::filesystem::recursive_directory_iterator(); !error && walk != end;
           walk.increment(error)) {
        std::error_code kind_error;
        if (!walk->is_regular_file(kind_error)) continue;
        std::string name = walk->path().string();
        if (IsBankFileName(name) || IsArchiveName(name)) found.push_back(name);
      }
      if (error) {
        summary.refusals.push_back(path + ": " + error.message());
        ++summary.files_refused;
      }
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(path);
    }
  }
  return files;
}

class Importer {
 public:
  Importer(Library::Store& store, ImportSummary& summary, int64_t now)
      : store_(store), summary_(summary), now_(now) {
    find_source_ = store.Prepare("SELECT 1 FROM sources WHERE hash = ?");
    add_source_ = store.Prepare("INSERT INTO sources(kind, path, hash, seen) VALUES (?, ?, ?, ?)");
    add_sound_ = store.Prepare(
        "INSERT OR IGNORE INTO sounds(id, record, name, names, added) VALUES (?, ?, ?, ?, ?)");
    read_sound_ = store.Prepare("SELECT record, name, names, renamed FROM sounds WHERE id = ?");
    update_names_ = store.Prepare("UPDATE sounds SET name = ?, names = ? WHERE id = ?");
    add_sighting_ = store.Prepare(
        "INSERT OR REPLACE INTO sightings(source, program, sound, name) VALUES (?, ?, ?, ?)");
    add_tag_ = store.Prepare("INSERT OR IGNORE INTO tags(sound, tag, state) VALUES (?, ?, ?)");
  }

  // One bank file's bytes, by the name that says its format and the path it is stored under.
  void TakeBank(SourceKind kind, const std::string& path, std::span<const uint8_t> bytes) {
    Sha256Digest hash = Sha256Of(bytes);
    if (Known(hash)) {
      ++summary_.files_skipped;
      return;
    }
    PatchBankData bank;
    interchange::ReadReport report = ReadBankBytes(path, bytes, bank);
    if (!report.ok()) {
      Refuse(path, report.error);
      return;
    }
    int64_t source = AddSource(kind, path, &hash);
    ++summary_.files_read;
    for (int n = 0; n < kPatchCount; ++n)
      if (report.held[static_cast<size_t>(n)] && bank.names[static_cast<size_t>(n)][0] != '\0')
        TakePatch(source, n, bank.records[static_cast<size_t>(n)], NameText(bank.names[static_cast<size_t>(n)]));
  }

  // A whole archive is skipped when the same bytes were imported before.
  bool ArchiveKnown(const std::string& path, Sha256Digest& hash) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    Sha256 streaming;
    uint8_t block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) streaming.Add({block, got});
    std::fclose(file);
    hash = streaming.Finish();
    return Known(hash);
  }

  void TakeArchive(const std::string& path) {
    Sha256Digest hash{};
    if (ArchiveKnown(path, hash)) {
      ++summary_.files_skipped;
      return;
    }
    int refused_before = summary_.files_refused;
    std::string failure = WalkArchiveFile(
        path,
        [&](const std::string& member, std::span<const uint8_t> bytes) {
          TakeBank(SourceKind::kArchiveMember, path + ":" + member, bytes);
        },
        [&](const std::string& member, const std::string& reason) {
          Refuse(path + ":" + member, reason);
        });
    if (!failure.empty()) {
      Refuse(path, failure);
      return;
    }
    // Only an archive read whole, every member taken, is skipped when met again.
    if (summary_.files_refused == refused_before) AddSource(SourceKind::kArchiveMember, path, &hash);
  }

  void TakePatch(int64_t source, int program, const PatchRecord& record, const std::string& name) {
    ++summary_.patches_seen;
    SoundId id = SoundIdOf(record);
    int64_t key = RowKeyOf(id);
    std::string lower = LowerCase(name);
    add_sound_.Bind(1, key).BindBlob(2, record).Bind(3, name).Bind(4, lower).Bind(5, now_);
    store_.Check(add_sound_.Run());
    if (store_.db.Changes() > 0) {
      ++summary_.new_sounds;
      for (const std::string& tag : SuggestedTags(name)) {
        add_tag_.Bind(1, key).Bind(2, tag).Bind(3, int64_t{kTagSuggested});
        store_.Check(add_tag_.Run());
      }
    } else {
      ++summary_.already_known;
      SeenAgain(key, record, name, lower);
    }
    add_sighting_.Bind(1, source).Bind(2, int64_t{program}).Bind(3, key).Bind(4, name);
    store_.Check(add_sighting_.Run());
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
    return store_.db.LastInsertId();
  }

 private:
  bool Known(const Sha256Digest& hash) {
    find_source_.BindBlob(1, hash);
    bool known = find_source_.Step() == SQLITE_ROW;
    find_source_.Reset();
    return known;
  }

  // A sound seen under a name it had not had: the name joins its names, and takes the place of
  // a generated one the user has not changed.
  void SeenAgain(int64_t key, const PatchRecord& record, const std::string& name,
                 const std::string& lower) {
    read_sound_.Bind(1, key);
    if (read_sound_.Step() != SQLITE_ROW) {
      read_sound_.Reset();
      return;
    }
    std::span<const uint8_t> stored = read_sound_.Blob(0);
    if (!std::equal(stored.begin(), stored.end(), record.begin(), record.end())) {
      read_sound_.Reset();
      throw StoreFailure("two different records share the sound id " + SoundIdHex(SoundIdOfRowKey(key)));
    }
    std::string current = read_sound_.Text(1), names = read_sound_.Text(2);
    bool renamed = read_sound_.Int(3) != 0;
    read_sound_.Reset();
    bool known_name = false;
    for (size_t start = 0; start <= names.size();) {
      size_t end = std::min(names.find('\n', start), names.size());
      if (names.compare(start, end - start, lower) == 0) known_name = true;
      start = end + 1;
    }
    bool better = !renamed && IsGeneratedName(current) && !IsGeneratedName(name);
    if (known_name && !better) return;
    update_names_.Bind(1, better ? name : current)
        .Bind(2, known_name ? names : names + "\n" + lower)
        .Bind(3, key);
    store_.Check(update_names_.Run());
  }

  Library::Store& store_;
  ImportSummary& summary_;
  int64_t now_;
  Statement find_source_, add_source_, add_sound_, read_sound_, update_names_, add_sighting_,
      add_tag_;
};

}  // namespace

ImportSummary Library::Import(const std::vector<std::string>& paths,
                              const ImportProgress& progress) {
  ImportSummary summary;
  std::vector<std::string> files = Inputs(paths, summary);
  try {
    store_->Execute("BEGIN IMMEDIATE");
    try {
      Importer importer(*store_, summary, static_cast<int64_t>(std::time(nullptr)));
      std::vector<uint8_t> bytes;
      for (size_t i = 0; i < files.size(); ++i) {
        if (progress) progress(static_cast<int>(i), static_cast<int>(files.size()));
        const std::string path = AbsolutePath(files[i]);
        if (IsArchiveName(path)) {
          importer.TakeArchive(path);
          continue;
        }
        if (!IsBankFileName(path)) {
          importer.Refuse(files[i], "unknown extension: a bank file ends in .TVX, .syx, .mid or "
                                    ".json, an archive in .zip, .tar or .tar.gz");
          continue;
        }
        std::string problem = ReadWholeFile(path, kLargestMember, bytes);
        if (!problem.empty()) {
          importer.Refuse(files[i], problem);
          continue;
        }
        importer.TakeBank(SourceKind::kFile, path, bytes);
      }
      if (progress) progress(static_cast<int>(files.size()), static_cast<int>(files.size()));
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
      ImportSummary ignored;
      Importer importer(*store_, ignored, taken);
      int64_t source = importer.AddSource(SourceKind::kInstrument, kInstrumentPath, nullptr);
      Statement add = store_->Prepare("INSERT INTO snapshots(source, taken) VALUES (?, ?)");
      add.Bind(1, source).Bind(2, taken);
      store_->Check(add.Run());
      int snapshot = static_cast<int>(store_->db.LastInsertId());
      for (int n = 0; n < kPatchCount; ++n)
        if (bank.names[static_cast<size_t>(n)][0] != '\0')
          importer.TakePatch(source, n, bank.records[static_cast<size_t>(n)],
                             NameText(bank.names[static_cast<size_t>(n)]));
      store_->Execute("COMMIT");
      return snapshot;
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
