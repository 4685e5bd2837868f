#include "library/sound_like_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "fingerprint/fingerprint.h"
#include "library/store.h"

namespace library {

namespace {

bool IsFingerprint(std::span<const uint8_t> features) {
  return features.size() == static_cast<size_t>(fingerprint::kFingerprintBytes);
}

void KeepNearest(std::vector<std::pair<double, int64_t>>::iterator from,
                 std::vector<std::pair<double, int64_t>>::iterator to, size_t keep) {
  auto middle = from + static_cast<long>(std::min(keep, static_cast<size_t>(to - from)));
  std::partial_sort(from, middle, to);
}

// The fingerprints are read in this many ranges of keys at once, each on a thread and a connection
// of its own (the keys spread evenly: they are hashes).
constexpr int kParts = 2;

// Every fingerprint of `version` with a key from `low` to `high` measured against `target`,
// through `db`.
void Measure(const Database& db, int64_t version, const fingerprint::Fingerprint& target,
             int64_t low, int64_t high, SoundDistances& distances) {
  Statement all(db, "SELECT sound, features FROM fingerprints WHERE sound BETWEEN ? AND ? "
                    "AND version = ? ORDER BY sound");
  all.Bind(1, low).Bind(2, high).Bind(3, version);
  while (all.Next()) {
    std::span<const uint8_t> features = all.Blob(1);
    if (IsFingerprint(features))
      distances.by_key.emplace_back(all.Int(0), std::sqrt(fingerprint::SquaredDistance(target.data(), features.data())));
  }
}

}  // namespace

std::string NoFingerprintNotice(const SoundRow& like) {
  return "like:" + like.short_id + " has no fingerprint yet (tulvex-library analyse takes it): "
         "ordered by parameters";
}

std::optional<std::future<SoundDistances>> MeasureSoundDistances(Library::Store& store,
                                                                 const SoundRow& like) {
  SoundDistances distances;
  fingerprint::Fingerprint target{};
  int64_t version = 0;
  {
    Statement own = store.Prepare("SELECT version, features FROM fingerprints WHERE sound = ?");
    own.Bind(1, RowKeyOf(like.id));
    if (!own.Next() || !IsFingerprint(own.Blob(1))) return std::nullopt;
    version = own.Int(0);
    std::copy_n(own.Blob(1).begin(), target.size(), target.begin());
  }
  // Connections of their own read beside the first; a library opened read-only (whose reading
  // may need the first connection's way of opening) is read on the first, after the search.
  std::vector<std::shared_ptr<Database>> readers;
  for (int part = 0; part < kParts && sqlite3_db_readonly(store.db.handle(), "main") == 0; ++part) {
    auto reader = std::make_shared<Database>();
    std::string ignored;
    if (reader->Open(store.path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, ignored, store.path) != SQLITE_OK ||
        reader->Execute("PRAGMA mmap_size=1073741824; PRAGMA cell_size_check=ON") != SQLITE_OK)
      break;
    sqlite3_busy_timeout(reader->handle(), kBusyTimeoutMilliseconds);
    readers.push_back(std::move(reader));
  }
  if (readers.size() < static_cast<size_t>(kParts)) {
    Database* first = &store.db;
    return std::async(std::launch::deferred, [first, version, target, distances]() mutable {
      Measure(*first, version, target, INT64_MIN, INT64_MAX, distances);
      return distances;
    });
  }
  std::vector<std::future<SoundDistances>> parts;
  const uint64_t width = UINT64_MAX / kParts;
  for (int part = 0; part < kParts; ++part) {
    int64_t low = static_cast<int64_t>(static_cast<uint64_t>(INT64_MIN) + width * static_cast<uint64_t>(part));
    int64_t high = part == kParts - 1 ? INT64_MAX : static_cast<int64_t>(static_cast<uint64_t>(low) + width - 1);
    parts.push_back(std::async(std::launch::async, [reader = readers[static_cast<size_t>(part)], version, target, low, high] {
      SoundDistances measured;
      Measure(*reader, version, target, low, high, measured);
      return measured;
    }));
  }
  // The parts in key order, one after the other.
  return std::async(std::launch::deferred, [parts = std::move(parts), distances]() mutable {
    for (std::future<SoundDistances>& part : parts) {
      SoundDistances measured = part.get();
      distances.by_key.insert(distances.by_key.end(), measured.by_key.begin(), measured.by_key.end());
    }
    return distances;
  });
}

SoundOrder OrderBySound(const SoundDistances& distances,
                        std::vector<std::pair<double, int64_t>>& found,
                        const std::function<double(int64_t key)>& by_parameters, size_t keep) {
  // Both lists in the order of the sounds' keys, read side by side; the ones heard first, then
  // the rest by parameters.
  size_t heard = 0;
  auto next = distances.by_key.begin();
  for (size_t i = 0; i < found.size(); ++i) {
    while (next != distances.by_key.end() && next->first < found[i].second) ++next;
    if (next != distances.by_key.end() && next->first == found[i].second) {
      found[i].first = next->second;
      std::swap(found[heard++], found[i]);
    } else {
      found[i].first = by_parameters(found[i].second);
    }
  }
  KeepNearest(found.begin(), found.begin() + static_cast<long>(heard), keep);
  if (heard == found.size() || keep <= heard) return {"", std::min(heard, keep)};
  KeepNearest(found.begin() + static_cast<long>(heard), found.end(), keep - heard);
  size_t without = found.size() - heard;
  return {std::to_string(without) + (without == 1 ? " sound has" : " sounds have") +
              " no fingerprint yet (tulvex-library analyse takes them): listed after the others, "
              "ordered by parameters",
          heard};
}

}  // namespace library
