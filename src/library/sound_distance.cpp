#include "library/sound_distance.h"

#include "fingerprint/fingerprint.h"
#include "library/library.h"
#include "library/store.h"

namespace library {

double SoundDistance(const PatchRecord& a, const PatchRecord& b) {
  return fingerprint::FingerprintDistance(fingerprint::FingerprintOf(a), fingerprint::FingerprintOf(b));
}

std::optional<double> Library::SoundDistance(SoundId a, SoundId b, std::string& error) {
  const int64_t version = fingerprint::FingerprintVersion();
  fingerprint::Fingerprint features[2];
  try {
    ReadTransaction reading(store_->db);
    Statement read = store_->Prepare(
        "SELECT s.record, f.version, f.features FROM sounds s "
        "LEFT JOIN fingerprints f ON f.sound = s.id WHERE s.id = ?");
    const SoundId ids[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
      read.Bind(1, RowKeyOf(ids[i]));
      if (!read.Next()) {
        error = "no sound " + SoundIdHex(ids[i]);
        return std::nullopt;
      }
      std::span<const uint8_t> stored = read.Blob(2);
      if (!read.IsNull(1) && read.Int(1) == version && stored.size() == features[i].size()) {
        std::copy_n(stored.begin(), stored.size(), features[i].begin());
      } else {
        PatchRecord record{};
        std::span<const uint8_t> bytes = read.Blob(0);
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        features[i] = fingerprint::FingerprintOf(record);
      }
      read.Reset();
    }
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return std::nullopt;
  }
  return fingerprint::FingerprintDistance(features[0], features[1]);
}

}  // namespace library
