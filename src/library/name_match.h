#pragma once
// One word or phrase of a query against the names a sound was seen under: case-insensitive and
// found anywhere in a name. A word of 4 letters or more also forgives one typo (a letter wrong,
// missing, extra, or two neighbours swapped), measured against the whole words of a name, so
// that "strngs" finds "Strings" while "drop" does not find "Drone". A phrase (words with blanks
// between) and a negated word forgive none.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace library {

// How well a word matched, best first; kNoMatch when it did not.
enum MatchCost : int {
  kWholeWord = 0,   // a word of a name is the word
  kWordStart = 1,   // a word of a name begins with it
  kInside = 2,      // found inside a name
  kOneTypo = 3,     // a word of a name is one typo away
  kNoMatch = 4,
};

// The shortest word that may hold a typo: a shorter one would match half the library.
constexpr size_t kShortestTypoWord = 4;

// Lower case for the name search, of ASCII and of the Latin-1 letters names may hold
// (bank/name_text.h): "CAFÉ" and "café" are one word.
std::string LowerCase(std::string_view text);

class WordMatcher {
 public:
  // `word`: lower case (LowerCase). `forgiving`: one typo may be forgiven.
  WordMatcher(std::string_view word, bool forgiving);
  // `names`: lower-case names, one a line.
  MatchCost Cost(std::string_view names) const;
  // The letters of one lower-case name the word matched, as (start, length): every place it is
  // found, or else the whole words of the name it is one typo from; none when it is not found.
  std::vector<std::pair<size_t, size_t>> Spans(std::string_view name) const;

 private:
  bool OneTypoFrom(std::string_view name_word) const;
  std::string word_;
  bool forgiving_;
};

// Of the names (lower case, one a line), the index of the first one the words match best
// together (the least of their costs added up); -1 when none matches any of them.
int BestName(const std::vector<const WordMatcher*>& matchers, std::string_view names);

}  // namespace library
