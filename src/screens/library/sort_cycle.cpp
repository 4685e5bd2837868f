#include "screens/library/sort_cycle.h"

#include <array>
#include <optional>

#include "interchange/parameter_keys.h"
#include "library/name_match.h"
#include "library/query.h"

namespace {

// The cycle's terms; "" is relevance.
constexpr std::array<const char*, 5> kCycle = {"", "sort:name", "sort:seen-", "sort:added-", "sort:cutoff-"};

bool SameOrder(const std::optional<library::SortOrder>& a, const std::optional<library::SortOrder>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->by == b->by && a->descending == b->descending &&
         (a->by != library::SortBy::kParameter || a->parameter == b->parameter);
}

// The line without its sort: terms (a quoted part is left whole) and the blanks they leave.
std::string WithoutSort(std::string_view line) {
  std::string kept;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = at;
    bool quoted = false;
    while (end < line.size() && (quoted || line[end] != ' ')) {
      if (line[end] == '"') quoted = !quoted;
      ++end;
    }
    std::string_view word = line.substr(at, end - at);
    if (library::LowerCase(word.substr(0, 5)) != "sort:") {
      if (!kept.empty()) kept += ' ';
      kept += word;
    }
    at = end;
  }
  return kept;
}

}  // namespace

std::string NextSort(std::string_view line) {
  library::ParsedQuery parsed = library::ParseQuery(line);
  size_t next = 0;
  if (parsed.ok()) {
    for (size_t n = 0; n < kCycle.size(); ++n)
      if (SameOrder(parsed.query.sort, library::ParseQuery(kCycle[n]).query.sort)) next = (n + 1) % kCycle.size();
  }
  std::string text = WithoutSort(line);
  if (*kCycle[next] != '\0') text += (text.empty() ? "" : " ") + std::string(kCycle[next]);
  return text;
}

std::string SortShown(std::string_view line) {
  library::ParsedQuery parsed = library::ParseQuery(line);
  if (!parsed.ok()) return "";
  if (parsed.query.Like() != nullptr) return "likeness";
  if (!parsed.query.sort) return "relevance";
  const library::SortOrder& sort = *parsed.query.sort;
  switch (sort.by) {
    case library::SortBy::kName: return sort.descending ? "name, Z to A" : "name";
    case library::SortBy::kSightings: return sort.descending ? "seen count, most first" : "seen count";
    case library::SortBy::kAdded: return sort.descending ? "newest" : "oldest";
    case library::SortBy::kParameter: {
      // The key as short as it can be typed: "cutoff", but "lfo.frequency".
      const std::string& key = interchange::ParameterKeys()[static_cast<size_t>(sort.parameter)];
      const std::string short_key = key.substr(key.find('.') + 1);
      std::string error;
      const bool unique = interchange::ParameterIndexOfShortKey(short_key, error) == sort.parameter;
      return (unique ? short_key : key) + (sort.descending ? ", highest first" : "");
    }
  }
  return "";
}
