#include "library/query.h"

#include <charconv>
#include <optional>

#include "bank/parameter_table.h"
#include "interchange/parameter_keys.h"

namespace library {

namespace {

// Words and commas: a comma is a term of its own wherever it stands.
std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) tokens.push_back(std::move(current));
    current.clear();
  };
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
      flush();
    } else if (ch == ',') {
      flush();
      tokens.push_back(",");
    } else {
      current += ch;
    }
  }
  flush();
  return tokens;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The parameter a key names, by its whole key or the part after the dot; the error otherwise.
int ParameterOfKey(std::string_view key, std::string& error) {
  int index = interchange::ParameterIndexOfKey(key);
  if (index >= 0) return index;
  std::vector<int> found;
  const auto& keys = interchange::ParameterKeys();
  for (int k = 0; k < kParameterCount; ++k) {
    const std::string& whole = keys[static_cast<size_t>(k)];
    size_t dot = whole.find('.');
    if (dot != std::string::npos && std::string_view(whole).substr(dot + 1) == key)
      found.push_back(k);
  }
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    error = "unknown key \"" + std::string(key) +
            "\": not a parameter key (such as vcf_envelope.attack), tag, source, fav, hidden or like";
  } else {
    error = "\"" + std::string(key) + "\" is ambiguous: ";
    for (size_t i = 0; i < found.size(); ++i)
      error += (i ? " or " : "") + keys[static_cast<size_t>(found[i])];
  }
  return -1;
}

bool ParseRange(const std::string& term, std::string_view key, std::string_view value,
                int maximum, int& low, int& high, std::string& error) {
  size_t dots = value.find("..");
  std::string_view left = value, right = value;
  if (dots != std::string_view::npos) {
    left = value.substr(0, dots);
    right = value.substr(dots + 2);
  }
  std::optional<int> first = left.empty() ? std::optional<int>(0) : Number(left);
  std::optional<int> last = right.empty() ? std::optional<int>(maximum) : Number(right);
  if (!first.has_value() || !last.has_value() || (left.empty() && right.empty())) {
    error = term + ": not a value or range (V, L..H, L.. or ..H)";
    return false;
  }
  low = first.value();
  high = last.value();
  for (int v : {low, high})
    if (v < 0 || v > maximum) {
      error = term + ": " + std::to_string(v) + " is outside " + std::string(key) + "'s range 0-" +
              std::to_string(maximum);
      return false;
    }
  if (low > high) {
    error = term + ": the range runs backwards";
    return false;
  }
  return true;
}

bool ParseTerm(const std::string& token, Term& term, Query& query, std::string& error) {
  std::string_view text = token;
  if (text.front() == '-') {
    term.negated = true;
    text.remove_prefix(1);
    if (text.empty()) {
      error = "a lone \"-\": put it before the term it negates";
      return false;
    }
  }
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    term.kind = TermKind::kWord;
    term.text = text;
    return true;
  }
  std::string_view key = text.substr(0, colon), value = text.substr(colon + 1);
  if (key.empty()) {
    error = token + ": a key goes before the colon";
    return false;
  }
  if (key == "tag" || key == "source") {
    if (value.empty()) {
      error = token + ": " + std::string(key) + ": needs a text";
      return false;
    }
    term.kind = key == "tag" ? TermKind::kTag : TermKind::kSource;
    term.text = value;
    return true;
  }
  if (key == "fav" || key == "hidden") {
    if (value != "0" && value != "1") {
      error = token + ": " + std::string(key) + ": takes 1 or 0";
      return false;
    }
    term.kind = key == "fav" ? TermKind::kFavourite : TermKind::kHidden;
    term.low = value == "1";
    if (term.kind == TermKind::kHidden) query.names_hidden = true;
    return true;
  }
  if (key == "like") {
    if (term.negated) {
      error = token + ": like: orders the list and cannot be negated";
      return false;
    }
    if (!query.like.empty()) {
      error = token + ": a query orders by one like: only";
      return false;
    }
    if (value.empty()) {
      error = token + ": like: needs a sound id";
      return false;
    }
    query.like = value;
    return false;  // ordered, not a filter: the caller leaves it out of the terms
  }
  int index = ParameterOfKey(key, error);
  if (index < 0) return false;
  term.kind = TermKind::kParameter;
  term.parameter = index;
  return ParseRange(token, key, value, ParameterTable[static_cast<size_t>(index)].maximum,
                    term.low, term.high, error);
}

}  // namespace

ParsedQuery ParseQuery(std::string_view text) {
  ParsedQuery parsed;
  std::vector<std::string> tokens = Tokens(text);
  std::vector<Term> current;
  bool after_comma = false, any_term = false;
  for (const std::string& token : tokens) {
    if (token == ",") {
      if (!any_term) {
        parsed.error = "a comma with no term before it";
        return parsed;
      }
      parsed.query.alternatives.push_back(std::move(current));
      current.clear();
      after_comma = true;
      any_term = false;
      continue;
    }
    Term term;
    if (!ParseTerm(token, term, parsed.query, parsed.error)) {
      if (!parsed.error.empty()) return parsed;
      any_term = true;  // like: stands as a term of its alternative
      continue;
    }
    current.push_back(std::move(term));
    any_term = true;
  }
  if (after_comma && !any_term) {
    parsed.error = "a comma with no term after it";
    return parsed;
  }
  if (!current.empty() || !parsed.query.alternatives.empty())
    parsed.query.alternatives.push_back(std::move(current));
  return parsed;
}

}  // namespace library
