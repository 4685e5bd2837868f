#include "library/name_match.h"

#include <algorithm>

namespace library {

namespace {

// Letters and digits of ASCII and the Latin-1 letters (0xC0 to 0xFF but × and ÷).
bool IsWordByte(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

}  // namespace

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
      ch = static_cast<char>(c + 0x20);
  }
  return lower;
}

WordMatcher::WordMatcher(std::string_view word, bool forgiving)
    : word_(word),
      forgiving_(forgiving && word.size() >= kShortestTypoWord &&
                 std::all_of(word.begin(), word.end(), IsWordByte)) {}

// One substitution, insertion, deletion or swap of neighbours between the word and a whole
// word of a name.
bool WordMatcher::OneTypoFrom(std::string_view other) const {
  std::string_view word = word_;
  if (word.size() > other.size() + 1 || other.size() > word.size() + 1) return false;
  size_t start = 0;
  while (start < word.size() && start < other.size() && word[start] == other[start]) ++start;
  size_t end_word = word.size(), end_other = other.size();
  while (end_word > start && end_other > start && word[end_word - 1] == other[end_other - 1])
    --end_word, --end_other;
  size_t left = end_word - start, right = end_other - start;
  if (left <= 1 && right <= 1) return true;  // the same, or one letter wrong, missing or extra
  return left == 2 && right == 2 && word[start] == other[start + 1] &&
         word[start + 1] == other[start];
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
    for (size_t at = 0; forgiving_ && best == kNoMatch && at < name.size();) {
      while (at < name.size() && !IsWordByte(name[at])) ++at;
      size_t stop = at;
      while (stop < name.size() && IsWordByte(name[stop])) ++stop;
      if (stop > at && OneTypoFrom(name.substr(at, stop - at))) best = kOneTypo;
      at = stop;
    }
    start = end + 1;
  }
  return best;
}

std::vector<std::pair<size_t, size_t>> WordMatcher::Spans(std::string_view name) const {
  std::vector<std::pair<size_t, size_t>> spans;
  if (word_.empty()) return spans;
  for (size_t at = name.find(word_); at != std::string_view::npos; at = name.find(word_, at + word_.size()))
    spans.emplace_back(at, word_.size());
  for (size_t at = 0; forgiving_ && spans.empty() && at < name.size();) {
    while (at < name.size() && !IsWordByte(name[at])) ++at;
    size_t stop = at;
    while (stop < name.size() && IsWordByte(name[stop])) ++stop;
    if (stop > at && OneTypoFrom(name.substr(at, stop - at))) spans.emplace_back(at, stop - at);
    at = stop;
  }
  return spans;
}

int BestName(const std::vector<const WordMatcher*>& matchers, std::string_view names) {
  int best = -1, index = 0, best_cost = 0;
  for (size_t start = 0; start <= names.size(); ++index) {
    size_t end = names.find('\n', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view name = names.substr(start, end - start);
    int cost = 0;
    bool any = false;
    for (const WordMatcher* matcher : matchers) {
      MatchCost one = matcher->Cost(name);
      any = any || one < kNoMatch;
      cost += one;
    }
    if (any && (best < 0 || cost < best_cost)) {
      best = index;
      best_cost = cost;
    }
    start = end + 1;
  }
  return best;
}

}  // namespace library
