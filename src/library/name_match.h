#pragma once
// One plain word of a query against the names a sound was seen under: case-insensitive, found
// anywhere in a name, and, for words of 4 letters or more, forgiving one typo (a letter wrong,
// missing, extra, or two neighbours swapped).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace library {

// How well a word matched, best first; kNoMatch when it did not.
enum MatchCost : int {
  kWholeWord = 0,   // a word of a name is the word
  kWordStart = 1,   // a word of a name begins with it
  kInside = 2,      // found inside a name
  kOneTypo = 3,     // found with one typo
  kNoMatch = 4,
};

// The shortest word that may hold a typo: a shorter one would match half the library.
constexpr size_t kShortestTypoWord = 4;

class WordMatcher {
 public:
  explicit WordMatcher(std::string_view word);
  // `names`: lower-case names, one a line.
  MatchCost Cost(std::string_view names) const;

 private:
  bool WithinOneEdit(std::string_view name) const;
  std::string word_;  // lower case
  std::array<uint64_t, 256> positions_{};  // bit i: word_[i] is that byte
};

}  // namespace library
