#include "library/query_keys.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "bank/name_text.h"
#include "bank/parameter_table.h"
#include "interchange/parameter_keys.h"
#include "library/name_match.h"
#include "library/query_dates.h"
#include "library/sound_id.h"

namespace library {

namespace {

std::optional<int> Number(std::string_view text) {
  int value = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string ParseWord(std::string_view value, bool quoted, int64_t, Term& term, Query&) {
  if (value.empty()) return "name: needs a word";
  // Typed in UTF-8, names are kept as name bytes; a character above U+00FF is in no name.
  std::optional<std::string> bytes = Utf8ToNameBytes(value);
  term.text = LowerCase(bytes ? *bytes : std::string(value));
  term.kind = quoted && term.text.find(' ') != std::string::npos ? TermKind::kPhrase : TermKind::kWord;
  return "";
}

std::string ParseText(std::string_view value, bool, int64_t, Term& term, Query&) {
  if (value.empty()) return "needs a text";
  term.text = LowerCase(value);
  return "";
}

// source: matches with SQL LIKE, so its own % and _ are escaped.
std::string ParseSource(std::string_view value, bool, int64_t, Term& term, Query&) {
  if (value.empty()) return "needs a text";
  term.text = "%";
  for (char ch : value) {
    if (ch == '%' || ch == '_' || ch == '\\') term.text += '\\';
    term.text += ch;
  }
  term.text += "%";
  return "";
}

// list: names a list as list add and list save keep it: one word, in lower case.
std::string ParseListName(std::string_view value, bool, int64_t, Term& term, Query&) {
  if (value.empty()) return "needs a list's name";
  for (char ch : value)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
      return "a list's name is letters, digits, - and _";
  term.text = LowerCase(value);
  return "";
}

std::string ParseFlag(std::string_view value, bool, int64_t, Term& term, Query& query) {
  if (value != "0" && value != "1") return "takes 1 or 0";
  term.low = value == "1";
  if (term.kind == TermKind::kHidden) query.names_hidden = true;
  return "";
}

std::string ParseDates(std::string_view value, bool, int64_t now, Term& term, Query&) {
  return ParseDateRange(value, now, term.low, term.high);
}

std::string ParseParameter(std::string_view value, bool, int64_t, Term& term, Query&) {
  const int maximum = ParameterTable[static_cast<size_t>(term.parameter)].maximum;
  const std::string key = term.text;  // as typed
  size_t dots = value.find("..");
  std::string_view left = value, right = value;
  if (dots != std::string_view::npos) {
    left = value.substr(0, dots);
    right = value.substr(dots + 2);
  }
  std::optional<int> first = left.empty() ? std::optional<int>(0) : Number(left);
  std::optional<int> last = right.empty() ? std::optional<int>(maximum) : Number(right);
  if (!first || !last || (left.empty() && right.empty()))
    return "not a value or range (V, L..H, L.. or ..H)";
  for (int v : {*first, *last})
    if (v < 0 || v > maximum)
      return std::to_string(v) + " is outside " + key + "'s range 0-" + std::to_string(maximum);
  if (*first > *last) return "the range runs backwards";
  term.low = *first;
  term.high = *last;
  return "";
}

std::string ParseLike(std::string_view value, bool, int64_t, Term& term, Query&) {
  if (value.empty()) return "like: needs a sound id";
  if (term.negated) return "like: orders the list and cannot be negated";
  term.text = value;
  return "";
}

std::string ParseSort(std::string_view value, bool, int64_t, Term& term, Query& query) {
  if (term.negated) return "sort: orders the list and cannot be negated";
  if (query.sort) return "a query sorts by one sort: only";
  SortOrder order;
  if (!value.empty() && (value.back() == '-' || value.back() == '+')) {
    order.descending = value.back() == '-';
    value.remove_suffix(1);
  }
  std::string key = LowerCase(value);
  if (key == "name") order.by = SortBy::kName;
  else if (key == "seen") order.by = SortBy::kSightings;
  else if (key == "added") order.by = SortBy::kAdded;
  else {
    std::string error;
    order.by = SortBy::kParameter;
    order.parameter = interchange::ParameterIndexOfShortKey(value, error);
    if (order.parameter < 0) return "sorts by name, seen, added or a parameter key (" + error + ")";
  }
  query.sort = order;
  return "";
}

// child: and parent: name a sound by a prefix of its id, as everywhere: one range of row keys.
// Their answers are lineage, so hidden sounds (the ancestors the breeding view keeps) are listed.
std::string ParseSoundPrefix(std::string_view value, bool, int64_t, Term& term, Query& query) {
  std::optional<RowKeyRange> range = PrefixRange(value);
  if (!range) return "needs a sound id (4 to 16 hex digits)";
  term.low = range->low;
  term.high = range->high;
  query.names_hidden = true;
  return "";
}

// bred:0 is the sounds bred:1 leaves out.
std::string ParseBred(std::string_view value, bool, int64_t, Term& term, Query&) {
  if (value != "0" && value != "1") return "takes 1 or 0";
  if (value == "0") term.negated = !term.negated;
  return "";
}

bool HoldsParameter(const Term& term, const SoundFacts& sound) {
  int value = sound.values[static_cast<size_t>(term.parameter)];
  return value >= term.low && value <= term.high;
}
bool HoldsFavourite(const Term& term, const SoundFacts& sound) {
  return sound.favourite == (term.low != 0);
}
bool HoldsHidden(const Term& term, const SoundFacts& sound) { return sound.hidden == (term.low != 0); }
bool HoldsAdded(const Term& term, const SoundFacts& sound) {
  return sound.added >= term.low && sound.added <= term.high;
}

constexpr QueryKey kKeys[] = {
    {"name", TermKind::kWord, ParseWord, nullptr, nullptr, false},
    {"", TermKind::kParameter, ParseParameter, HoldsParameter, nullptr, false},
    {"tag", TermKind::kTag, ParseText, nullptr,
     "SELECT sound FROM tags WHERE tag = ?1 AND state < 2", false},
    {"source", TermKind::kSource, ParseSource, nullptr,
     "SELECT g.sound FROM sightings g JOIN sources o ON o.id = g.source "
     "WHERE o.path LIKE ?1 ESCAPE '\\'", false},
    {"fav", TermKind::kFavourite, ParseFlag, HoldsFavourite, nullptr, false},
    {"hidden", TermKind::kHidden, ParseFlag, HoldsHidden, nullptr, false},
    {"added", TermKind::kAdded, ParseDates, HoldsAdded, nullptr, false},
    {"seen", TermKind::kSeen, ParseDates, nullptr,
     "SELECT g.sound FROM sightings g JOIN sources o ON o.id = g.source "
     "WHERE o.seen BETWEEN ?1 AND ?2", true},
    // The lineage of the sounds the operations on sounds made.
    {"child", TermKind::kChild, ParseSoundPrefix, nullptr,
     "SELECT child FROM lineage_parents WHERE avoided = 0 AND parent BETWEEN ?1 AND ?2", true},
    {"parent", TermKind::kParent, ParseSoundPrefix, nullptr,
     "SELECT parent FROM lineage_parents WHERE avoided = 0 AND child BETWEEN ?1 AND ?2", true},
    {"bred", TermKind::kBred, ParseBred, nullptr, "SELECT child FROM lineage", false},
    {"like", TermKind::kLike, ParseLike, nullptr, nullptr, false},
    {"sort", TermKind::kSort, ParseSort, nullptr, nullptr, false},
    // A list's sounds are found by the search itself: a saved search is evaluated there.
    {"list", TermKind::kList, ParseListName, nullptr, nullptr, false},
    {"author", TermKind::kAuthor, ParseText, nullptr,
     "SELECT sound FROM notes WHERE instr(lower(author), ?1) > 0", false},
    {"comment", TermKind::kComment, ParseText, nullptr,
     "SELECT sound FROM notes WHERE instr(lower(comment), ?1) > 0", false},
};

}  // namespace

std::span<const QueryKey> QueryKeys() { return kKeys; }

const QueryKey& WordKey() { return kKeys[0]; }

const QueryKey* FindQueryKey(std::string_view typed, int& parameter, std::string& error) {
  std::string key = LowerCase(typed);
  for (const QueryKey& row : kKeys)
    if (*row.key != '\0' && key == row.key) return &row;
  std::string problem;
  parameter = interchange::ParameterIndexOfShortKey(typed, problem);
  if (parameter >= 0) return &kKeys[1];
  if (problem.find("ambiguous") != std::string::npos) {
    error = problem;
    return nullptr;
  }
  error = "unknown key \"" + std::string(typed) + "\": not a parameter key (such as vcf_envelope.attack)";
  for (const QueryKey& row : kKeys) {
    if (*row.key == '\0') continue;
    bool last = &row == &kKeys[std::size(kKeys) - 1];
    error += std::string(last ? " or " : ", ") + row.key;
  }
  return nullptr;
}

}  // namespace library
