#pragma once
// Lists as a search meets them: the sounds of list:NAME, and the refusal of a list that cannot be
// evaluated (one not there, one that names itself through others).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "library/store.h"

namespace library {

// A query that cannot be answered for a reason of its own, found while its terms are made
// ready; the search gives it back as the query's error. The reason is kept whole, any NUL byte
// of the query's own text included.
class QueryRefusal {
 public:
  explicit QueryRefusal(std::string reason) : reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The row keys of list `name`'s sounds: a fixed list's own, a saved search's matches as the
// library stands now. `open` holds the lists being evaluated, outermost first: reaching one of
// them again throws QueryRefusal, as does a list that is not there.
std::unordered_set<int64_t> ListSounds(Library::Store& store, const std::string& name,
                                       std::vector<std::string>& open);

// The row keys of every sound `query` matches (search.cpp); throws QueryRefusal for a query
// with an error.
std::vector<int64_t> MatchingKeys(Library::Store& store, std::string_view query,
                                  std::vector<std::string>& open);

}  // namespace library
