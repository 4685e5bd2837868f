// Tags suggested from how a sound sounds: a sound whose nearest neighbours by fingerprint, among
// the sounds users tagged, mostly share a tag is suggested that tag (as a name's words suggest
// one, suggested_tags.h); a tag the sound has, or had and dropped, is left as it is.
#include <algorithm>
#include <map>
#include <thread>

#include "fingerprint/fingerprint.h"
#include "library/library.h"
#include "library/store.h"

namespace library {

namespace {

// The neighbours asked, how near they must lie, and how many of them must share the tag.
constexpr size_t kNeighbours = 7;
constexpr double kNearEnough = 6.0;
constexpr size_t kAgreeing = 4;

struct Tagged {
  int64_t key;
  fingerprint::Fingerprint features;
  std::vector<std::string> tags;
};

}  // namespace

int Library::SuggestTagsBySound(const std::vector<int64_t>& keys) {
  if (keys.empty()) return 0;
  const int64_t version = fingerprint::FingerprintVersion();
  std::vector<Tagged> tagged;
  {
    Statement read = store_->Prepare(
        "SELECT t.sound, t.tag, f.features FROM tags t JOIN fingerprints f ON f.sound = t.sound "
        "WHERE t.state = 0 AND f.version = ? ORDER BY t.sound");
    read.Bind(1, version);
    while (read.Next()) {
      std::span<const uint8_t> features = read.Blob(2);
      if (features.size() != static_cast<size_t>(fingerprint::kFingerprintBytes)) continue;
      if (tagged.empty() || tagged.back().key != read.Int(0)) {
        tagged.push_back({read.Int(0), {}, {}});
        std::copy_n(features.begin(), features.size(), tagged.back().features.begin());
      }
      tagged.back().tags.push_back(read.Text(1));
    }
  }
  if (tagged.size() < kAgreeing) return 0;

  std::vector<fingerprint::Fingerprint> own(keys.size());
  std::vector<uint8_t> has(keys.size(), 0);
  {
    Statement read = store_->Prepare("SELECT features FROM fingerprints WHERE sound = ? AND version = ?");
    for (size_t i = 0; i < keys.size(); ++i) {
      read.Bind(1, keys[i]).Bind(2, version);
      if (read.Next() && read.Blob(0).size() == own[i].size()) {
        std::copy_n(read.Blob(0).begin(), own[i].size(), own[i].begin());
        has[i] = 1;
      }
      read.Reset();
    }
  }

  // The nearest tagged sounds of each, on every core: the comparisons are keys x tagged.
  std::vector<std::vector<std::string>> suggestions(keys.size());
  const double near_enough = kNearEnough * kNearEnough;
  auto suggest = [&](size_t from, size_t step) {
    std::vector<std::pair<double, size_t>> nearest;
    for (size_t i = from; i < keys.size(); i += step) {
      if (!has[i]) continue;
      nearest.clear();
      for (size_t t = 0; t < tagged.size(); ++t) {
        if (tagged[t].key == keys[i]) continue;
        double d = fingerprint::SquaredDistance(own[i].data(), tagged[t].features.data());
        if (d <= near_enough) nearest.emplace_back(d, t);
      }
      size_t keep = std::min(kNeighbours, nearest.size());
      std::partial_sort(nearest.begin(), nearest.begin() + static_cast<long>(keep), nearest.end());
      std::map<std::string, size_t> votes;
      for (size_t n = 0; n < keep; ++n)
        for (const std::string& tag : tagged[nearest[n].second].tags) ++votes[tag];
      for (const auto& [tag, count] : votes)
        if (count >= kAgreeing) suggestions[i].push_back(tag);
    }
  };
  size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 64);
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t) pool.emplace_back(suggest, t, threads);
  for (std::thread& thread : pool) thread.join();

  int suggested = 0;
  std::string refusal = store_->Change([&] {
    Statement put = store_->Prepare("INSERT OR IGNORE INTO tags(sound, tag, state) VALUES (?, ?, 1)");
    for (size_t i = 0; i < keys.size(); ++i) {
      for (const std::string& tag : suggestions[i]) {
        put.Bind(1, keys[i]).Bind(2, tag);
        store_->Check(put.Run());
        suggested += store_->db.Changes();
      }
    }
    return std::string();
  });
  if (!refusal.empty()) throw StoreFailure(refusal);
  return suggested;
}

}  // namespace library
