#pragma once
// like: by sound: the matches of a like: search ordered by how near their fingerprints lie to the
// like: sound's (like:ID/params orders by the parameters alone). Matches without a fingerprint
// of the same version (not analysed yet, or a damaged row) follow the others, ordered by their
// parameters, and the search says so once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/library.h"

namespace library {

// Added to the parameter distance of a match without a fingerprint while the matches are
// ordered, so that it follows every match heard.
inline constexpr double kUnheard = 1e6;

// The sound id of a like: term, and whether it orders by sound (not like:ID/params).
std::string_view LikeId(std::string_view text, bool& by_sound);

// The distances by sound from one sound to every sound with a fingerprint of its version.
class SoundDistances {
 public:
  // Read and measured on two connections of their own at once (on the store's own when the
  // library is opened read-only); none when the sound has no fingerprint. Throws StoreFailure
  // when the library cannot be read.
  static std::optional<SoundDistances> Measure(Library::Store& store, SoundId like);
  // The distance to the sound of row `key`, or none without a fingerprint; quickest for keys
  // asked in their order.
  std::optional<double> To(int64_t key);

 private:
  std::vector<std::pair<int64_t, double>> by_key_;  // in key order
  size_t at_ = 0;
};

// After the order: the distances of the rows without a fingerprint made their parameter
// distances again, `result.by_sound` set, and the notice that says some were ordered by
// parameters, when some were.
void FinishSoundOrder(SearchResult& result);
// What like: says when its sound has no fingerprint: every match ordered by parameters.
std::string NoFingerprintNotice(std::string_view like_id);

}  // namespace library
