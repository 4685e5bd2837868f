#pragma once
// like: by sound: the matches of a like: search ordered by how near their fingerprints lie to the
// like: sound's. Matches without a fingerprint of the same version (not analysed yet, or a
// damaged row) follow the others, ordered by their parameters, and the search says so once.
// The fingerprints are read and measured on a thread and a connection of their own while the
// search reads its matches.
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/library.h"

namespace library {

// The sound distance of every sound with a fingerprint of the like: sound's version, by key.
struct SoundDistances {
  std::vector<std::pair<int64_t, double>> by_key;  // in key order
};

// Starts measuring, or none when the like: sound has no fingerprint. get() throws StoreFailure
// when the library cannot be read.
std::optional<std::future<SoundDistances>> MeasureSoundDistances(Library::Store& store,
                                                                 const SoundRow& like);
// What like: says when its sound has no fingerprint: every match ordered by parameters.
std::string NoFingerprintNotice(const SoundRow& like);

struct SoundOrder {
  std::string notice;   // to show once, or ""
  size_t by_sound = 0;  // the first entries ordered by sound
};

// `found` holds the row key of every match, in key order; afterwards its first `keep` entries are
// the nearest (distance, key), by sound where the match has a fingerprint, else by
// `by_parameters` of its key.
SoundOrder OrderBySound(const SoundDistances& distances,
                        std::vector<std::pair<double, int64_t>>& found,
                        const std::function<double(int64_t key)>& by_parameters, size_t keep);

}  // namespace library
