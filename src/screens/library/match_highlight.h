#pragma once
// Which letters of a name the search line's words matched, to be shown as fuzzy finders show
// them: the words and phrases that find sounds, not the negated ones.
#include <string>
#include <string_view>
#include <vector>

#include "library/name_match.h"

class MatchHighlight {
 public:
  // From the search line's text; nothing is highlighted for a line that does not parse.
  explicit MatchHighlight(std::string_view query);
  // One flag for each letter of `name`: true where a word matched.
  std::vector<bool> Letters(std::string_view name) const;
  bool empty() const { return matchers_.empty(); }

 private:
  std::vector<library::WordMatcher> matchers_;
};
