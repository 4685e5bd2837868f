#include "library/sound_like_search.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <future>
#include <memory>

#include "fingerprint/fingerprint.h"
#include "library/store.h"

namespace library {

namespace {

// The fingerprints are read in this many ranges of keys at once, each on a thread and a connection
// of its own (the keys spread evenly: they are hashes).
constexpr int kParts = 2;

bool IsFingerprint(std::span<const uint8_t> features) {
  return features.size() == static_cast<size_t>(fingerprint::kFingerprintBytes);
}

// Every fingerprint of `version` with a key from `low` to `high` measured against `target`,
// through `db`.
void Measure(const Database& db, int64_t version, const fingerprint::Fingerprint& target,
             int64_t low, int64_t high, std::vector<std::pair<int64_t, double>>& by_key) {
  Statement all(db, "SELECT sound, features FROM fingerprints WHERE sound BETWEEN ? AND ? "
                    "AND version = ? ORDER BY sound");
  all.Bind(1, low).Bind(2, high).Bind(3, version);
  while (all.Next()) {
    std::span<const uint8_t> features = all.Blob(1);
    if (IsFingerprint(features))
      by_key.emplace_back(all.Int(0), std::sqrt(fingerprint::SquaredDistance(target.data(), features.data())));
  }
}

}  // namespace

std::string_view LikeId(std::string_view text, bool& by_sound) {
  constexpr std::string_view kByParameters = "/params";
  by_sound = !text.ends_with(kByParameters);
  return by_sound ? text : text.substr(0, text.size() - kByParameters.size());
}

std::optional<SoundDistances> SoundDistances::Measure(Library::Store& store, SoundId like) {
  fingerprint::Fingerprint target{};
  int64_t version = 0;
  {
    Statement own = store.Prepare("SELECT version, features FROM fingerprints WHERE sound = ?");
    own.Bind(1, RowKeyOf(like));
    if (!own.Next() || !IsFingerprint(own.Blob(1))) return std::nullopt;
    version = own.Int(0);
    std::copy_n(own.Blob(1).begin(), target.size(), target.begin());
  }
  SoundDistances distances;
  // Connections of their own read beside each other; a library opened read-only (whose reading
  // may need the first connection's way of opening) is read on the first.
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
    library::Measure(store.db, version, target, INT64_MIN, INT64_MAX, distances.by_key_);
    return distances;
  }
  std::vector<std::future<std::vector<std::pair<int64_t, double>>>> parts;
  const uint64_t width = UINT64_MAX / kParts;
  for (int part = 0; part < kParts; ++part) {
    int64_t low = static_cast<int64_t>(static_cast<uint64_t>(INT64_MIN) + width * static_cast<uint64_t>(part));
    int64_t high = part == kParts - 1 ? INT64_MAX : static_cast<int64_t>(static_cast<uint64_t>(low) + width - 1);
    parts.push_back(std::async(std::launch::async, [reader = readers[static_cast<size_t>(part)], version, target, low, high] {
      std::vector<std::pair<int64_t, double>> measured;
      library::Measure(*reader, version, target, low, high, measured);
      return measured;
    }));
  }
  // The parts in key order, one after the other.
  for (auto& part : parts) {
    std::vector<std::pair<int64_t, double>> measured = part.get();
    distances.by_key_.insert(distances.by_key_.end(), measured.begin(), measured.end());
  }
  return distances;
}

std::optional<double> SoundDistances::To(int64_t key) {
  // Asked out of order: searched for from the start.
  if (at_ > 0 && (at_ >= by_key_.size() || by_key_[at_ - 1].first >= key)) at_ = 0;
  if (at_ == 0) {
    at_ = static_cast<size_t>(std::lower_bound(by_key_.begin(), by_key_.end(), key,
                                               [](const auto& entry, int64_t k) { return entry.first < k; }) -
                              by_key_.begin());
  }
  while (at_ < by_key_.size() && by_key_[at_].first < key) ++at_;
  if (at_ < by_key_.size() && by_key_[at_].first == key) return by_key_[at_].second;
  return std::nullopt;
}

void FinishSoundOrder(SearchResult& result) {
  size_t unheard = 0;
  for (SoundRow& row : result.rows) {
    if (row.distance < kUnheard) continue;
    row.distance -= kUnheard;
    ++unheard;
  }
  result.by_sound = result.rows.size() - unheard;
  if (unheard > 0)
    result.notice = std::to_string(unheard) + (unheard == 1 ? " sound has" : " sounds have") +
                    " no fingerprint yet (tulvex-library analyse takes them): listed after the others, "
                    "ordered by parameters";
}

std::string NoFingerprintNotice(std::string_view like_id) {
  return "like:" + std::string(like_id) +
         " has no fingerprint yet (tulvex-library analyse takes it): ordered by parameters";
}

}  // namespace library
