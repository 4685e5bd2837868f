// Any bytes as a stored fingerprint row (its features, and whether its version is current):
// like: by sound, dupes --by-sound and the sound distance answer without a fault, every distance
// finite and not negative; the row is no fingerprint unless it has the size of one.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fingerprint/fingerprint.h"
#include "library/library.h"
#include "library/sqlite_handle.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

const std::string& LibraryPath() {
  static const std::string path = "/tmp/tulvex-fingerprint-fuzz-" + std::to_string(getpid()) + ".sqlite";
  return path;
}

library::Library& SmallLibrary() {
  static std::unique_ptr<library::Library> library = [] {
    std::string error;
    auto opened = library::Library::Open(LibraryPath(), library::OpenMode::kCreate, error);
    PatchBankData bank{};
    for (int n = 0; n < 4; ++n) {
      bank.names[static_cast<size_t>(n)][0] = static_cast<char>('A' + n);
      bank.records[static_cast<size_t>(n)].fill(static_cast<uint8_t>(n * 3 + 1));
    }
    opened->AddSnapshot(bank, 1, error);
    opened->Analyse(1);
    return opened;
  }();
  return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  library::Library& library = SmallLibrary();
  library::SearchResult all = library.Search("", 0);
  Check(all.ok() && all.rows.size() >= 2);
  if (size == 0) return 0;
  const library::SoundRow& target = all.rows[data[0] % all.rows.size()];
  const bool current = (data[0] & 0x80) != 0;
  {
    library::Database db;
    std::string error;
    Check(db.Open(LibraryPath(), SQLITE_OPEN_READWRITE, error) == SQLITE_OK);
    library::Statement put(db, "UPDATE fingerprints SET features = ?, version = ? WHERE sound = ?");
    put.BindBlob(1, std::span<const uint8_t>(data + 1, size - 1))
        .Bind(2, current ? fingerprint::FingerprintVersion() : int64_t{7})
        .Bind(3, library::RowKeyOf(target.id));
    Check(put.Run() == SQLITE_DONE);
  }
  for (const library::SoundRow& like : {all.rows[0], target}) {
    library::SearchResult found = library.Search("like:" + like.short_id, 0);
    Check(found.ok() && found.rows.size() == all.rows.size());
    for (const library::SoundRow& row : found.rows) Check(std::isfinite(row.distance) && row.distance >= 0);
  }
  std::string error;
  for (const library::DupeGroup& group : library.SoundDupes(30, error))
    for (const library::SoundRow& row : group.sounds) Check(std::isfinite(row.distance) && row.distance >= 0);
  Check(error.empty());
  std::optional<double> distance = library.SoundDistance(all.rows[0].id, target.id, error);
  Check(distance && std::isfinite(*distance) && *distance >= 0);
  return 0;
}
