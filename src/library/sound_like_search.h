#pragma once
// like: by sound: the matches of a like: search ordered by how near their fingerprints lie to the
// like: sound's. Matches without a fingerprint of the same version (not analysed yet, or a
// damaged row) follow the others, ordered by their parameters, and the search says so once.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "library/library.h"

namespace library {

// `found` holds (parameter distance, row key) of every match; afterwards its first `keep`
// entries are the nearest, with their distances by sound where both sounds have a fingerprint.
// Throws StoreFailure when the library cannot be read.
struct SoundOrder {
  std::string notice;  // to show once, or ""
  size_t by_sound = 0;  // the first entries ordered by sound
};
SoundOrder OrderBySound(Library::Store& store, int64_t like_key, const std::string& like_text,
                        std::vector<std::pair<double, int64_t>>& found, size_t keep);

}  // namespace library
