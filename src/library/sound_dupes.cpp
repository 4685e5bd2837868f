// Library::SoundDupes: sounds that sound alike, whatever their numbers: fingerprints within a
// distance of each other, grouped.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "fingerprint/fingerprint.h"
#include "library/library.h"
#include "library/store.h"

namespace library {

namespace {

constexpr double kWidestWithin = 30;

struct Heard {
  int64_t key;
  fingerprint::Fingerprint features;
  double along = 0;
};

int Root(std::vector<int>& parent, int i) {
  while (parent[static_cast<size_t>(i)] != i) i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
  return i;
}

}  // namespace

std::vector<DupeGroup> Library::SoundDupes(double within, std::string& error) {
  std::vector<DupeGroup> result;
  if (!(within >= 0 && within <= kWidestWithin)) {
    error = "--within takes a distance by sound from 0 to 30";
    return result;
  }
  const int64_t version = fingerprint::FingerprintVersion();
  std::vector<Heard> sounds;
  try {
    Statement all = store_->Prepare(
        "SELECT s.id, f.features FROM sounds s JOIN fingerprints f ON f.sound = s.id "
        "WHERE s.hidden = 0 AND f.version = ?");
    all.Bind(1, version);
    while (all.Next()) {
      std::span<const uint8_t> features = all.Blob(1);
      if (features.size() != static_cast<size_t>(fingerprint::kFingerprintBytes)) continue;
      Heard heard{all.Int(0), {}, 0};
      std::copy_n(features.begin(), features.size(), heard.features.begin());
      sounds.push_back(heard);
    }
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return result;
  }
  // The distance from a fixed silent fingerprint: by the triangle inequality two sounds within
  // `within` of each other lie within `within` of each other's distances from it: sorted by that distance, each sound is compared only with those
  // that lie close enough along it.
  fingerprint::Fingerprint origin{};
  for (Heard& heard : sounds) heard.along = std::sqrt(fingerprint::SquaredDistance(heard.features.data(), origin.data()));
  std::vector<int> order(sounds.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return sounds[static_cast<size_t>(a)].along < sounds[static_cast<size_t>(b)].along; });

  std::vector<int> parent(sounds.size());
  std::iota(parent.begin(), parent.end(), 0);
  const double slack = 1e-9, within_squared = (within + slack) * (within + slack);
  for (size_t i = 0; i < order.size(); ++i) {
    const Heard& first = sounds[static_cast<size_t>(order[i])];
    for (size_t j = i + 1; j < order.size(); ++j) {
      const Heard& second = sounds[static_cast<size_t>(order[j])];
      if (second.along > first.along + within + slack) break;
      if (fingerprint::SquaredDistance(first.features.data(), second.features.data()) <= within_squared)
        parent[static_cast<size_t>(Root(parent, order[i]))] = Root(parent, order[j]);
    }
  }

  std::unordered_map<int, std::vector<int>> members_of;
  for (size_t i = 0; i < sounds.size(); ++i) members_of[Root(parent, static_cast<int>(i))].push_back(static_cast<int>(i));
  std::vector<std::vector<int>> found;
  for (auto& [root, members] : members_of)
    if (members.size() > 1) found.push_back(std::move(members));
  auto distance = [&](int a, int b) {
    return std::sqrt(fingerprint::SquaredDistance(sounds[static_cast<size_t>(a)].features.data(),
                                                  sounds[static_cast<size_t>(b)].features.data()));
  };
  for (std::vector<int>& members : found) {
    // The member nearest to all the others leads its group.
    std::vector<double> total(members.size(), 0);
    for (size_t a = 0; a < members.size(); ++a)
      for (int b : members) total[a] += distance(members[a], b);
    std::vector<size_t> rank(members.size());
    std::iota(rank.begin(), rank.end(), 0);
    std::sort(rank.begin(), rank.end(), [&](size_t a, size_t b) {
      return total[a] != total[b] ? total[a] < total[b]
                                  : sounds[static_cast<size_t>(members[a])].key < sounds[static_cast<size_t>(members[b])].key;
    });
    std::vector<int> ordered;
    for (size_t r : rank) ordered.push_back(members[r]);
    members = std::move(ordered);
  }
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    return a.size() != b.size() ? a.size() > b.size() : sounds[static_cast<size_t>(a[0])].key < sounds[static_cast<size_t>(b[0])].key;
  });
  for (const std::vector<int>& members : found) {
    DupeGroup group;
    for (int i : members) {
      std::optional<SoundRow> row = Row(SoundIdOfRowKey(sounds[static_cast<size_t>(i)].key), error);
      if (!error.empty()) return {};
      if (!row) continue;
      row->distance = distance(members[0], i);
      group.sounds.push_back(*row);
    }
    result.push_back(std::move(group));
  }
  return result;
}

}  // namespace library
