#include "library/sound_like_search.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

SoundOrder OrderBySound(Library::Store& store, int64_t like_key, const std::string& like_text,
                        std::vector<std::pair<double, int64_t>>& found, size_t keep) {
  fingerprint::Fingerprint target{};
  int64_t version = 0;
  Statement own = store.Prepare("SELECT version, features FROM fingerprints WHERE sound = ?");
  own.Bind(1, like_key);
  bool has_own = own.Next() && IsFingerprint(own.Blob(1));
  if (has_own) {
    version = own.Int(0);
    std::copy_n(own.Blob(1).begin(), target.size(), target.begin());
  }
  if (!has_own) {
    KeepNearest(found.begin(), found.end(), keep);
    return {"like:" + like_text + " has no fingerprint yet (tulvex-library analyse takes it): "
            "ordered by parameters", 0};
  }

  // Both lists in the order of the sounds' keys, read side by side.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<uint8_t> by_sound(found.size(), 0);
  Statement all = store.Prepare("SELECT sound, features FROM fingerprints WHERE version = ? ORDER BY sound");
  all.Bind(1, version);
  size_t at = 0;
  while (at < found.size() && all.Next()) {
    int64_t key = all.Int(0);
    while (at < found.size() && found[at].second < key) ++at;
    if (at == found.size() || found[at].second != key) continue;
    std::span<const uint8_t> features = all.Blob(1);
    if (IsFingerprint(features)) {
      found[at].first = std::sqrt(fingerprint::SquaredDistance(target.data(), features.data()));
      by_sound[at] = 1;
    }
    ++at;
  }
  // The ones by sound first, then the rest by parameters.
  size_t heard = 0;
  for (size_t i = 0; i < found.size(); ++i)
    if (by_sound[i]) std::swap(found[heard++], found[i]);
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
