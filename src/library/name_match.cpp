#include "library/name_match.h"

#include <algorithm>
#include <cctype>

#include "library/store.h"

namespace library {

namespace {

bool IsWordByte(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

WordMatcher::WordMatcher(std::string_view word) : word_(LowerCase(word)) {
  for (size_t i = 0; i < word_.size() && i < 64; ++i)
    positions_[static_cast<unsigned char>(word_[i])] |= uint64_t{1} << i;
}

// Myers' bit-parallel search for the word anywhere in the name with at most one edit, and the
// swapped neighbours that edit distance counts twice.
bool WordMatcher::WithinOneEdit(std::string_view name) const {
  size_t m = word_.size();
  if (m < kShortestTypoWord || m > 64) return false;
  uint64_t last = uint64_t{1} << (m - 1);
  uint64_t pv = m == 64 ? ~uint64_t{0} : (last << 1) - 1, mv = 0;
  size_t score = m, lowest = m;
  for (char ch : name) {
    uint64_t eq = positions_[static_cast<unsigned char>(ch)];
    uint64_t xv = eq | mv;
    uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
    uint64_t ph = mv | ~(xh | pv);
    uint64_t mh = pv & xh;
    if (ph & last) ++score;
    else if (mh & last) --score;
    ph <<= 1;
    mh <<= 1;
    pv = mh | ~(xv | ph);
    mv = ph & xv;
    if (score <= 1) return true;
    lowest = std::min(lowest, score);
  }
  // Two neighbours swapped are two edits apart: only a name within two is looked at again.
  if (lowest > 2) return false;
  std::string swapped = word_;
  for (size_t i = 0; i + 1 < m; ++i) {
    if (swapped[i] == swapped[i + 1]) continue;
    std::swap(swapped[i], swapped[i + 1]);
    bool found = name.find(swapped) != std::string_view::npos;
    std::swap(swapped[i], swapped[i + 1]);
    if (found) return true;
  }
  return false;
}

MatchCost WordMatcher::Cost(std::string_view names) const {
  if (word_.empty()) return kWholeWord;
  MatchCost best = kNoMatch;
  size_t start = 0;
  while (start <= names.size() && best > kWholeWord) {
    size_t end = names.find('\n', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view name = names.substr(start, end - start);
    for (size_t at = name.find(word_); at != std::string_view::npos && best > kWholeWord;
         at = name.find(word_, at + 1)) {
      bool starts = at == 0 || !IsWordByte(name[at - 1]);
      size_t after = at + word_.size();
      bool ends = after == name.size() || !IsWordByte(name[after]);
      MatchCost cost = starts && ends ? kWholeWord : starts ? kWordStart : kInside;
      best = std::min(best, cost);
    }
    if (best == kNoMatch && WithinOneEdit(name)) best = kOneTypo;
    start = end + 1;
  }
  return best;
}

}  // namespace library
