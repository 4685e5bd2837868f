#include "library/query.h"

#include <ctime>

#include "library/name_match.h"
#include "library/query_keys.h"

namespace library {

namespace {

// One word of the query, or a comma. A double-quoted part is kept whole, blanks and commas
// included: "glass pad" and name:"glass pad" are one token each.
struct Token {
  std::string text;           // without the quotes
  std::string written;        // as typed, for messages
  size_t quote_start = std::string::npos;  // where the quoted part begins in `text`
  bool comma = false;
};

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

std::string Tokens(std::string_view text, std::vector<Token>& tokens) {
  Token current;
  bool open = false;
  auto flush = [&] {
    if (!current.written.empty()) tokens.push_back(std::move(current));
    current = Token();
  };
  for (char ch : text) {
    if (open) {
      current.written += ch;
      if (ch == '"') open = false;
      else current.text += ch;
    } else if (ch == '"') {
      if (current.quote_start != std::string::npos) return current.written + "\": one quoted part a term";
      current.quote_start = current.text.size();
      current.written += ch;
      open = true;
    } else if (IsBlank(ch)) {
      flush();
    } else if (ch == ',') {
      flush();
      Token comma;
      comma.written = ",";
      comma.comma = true;
      tokens.push_back(comma);
    } else {
      if (current.quote_start != std::string::npos)
        return current.written + ch + ": nothing may follow a closing quote";
      current.text += ch;
      current.written += ch;
    }
  }
  if (open) return current.written + ": a quote with no end";
  flush();
  return "";
}

std::string ParseTerm(const Token& token, int64_t now, Term& term, Query& query) {
  std::string_view text = token.text;
  size_t quote = token.quote_start;
  if (quote != 0 && !text.empty() && (text.front() == '-' || text.front() == '^')) {
    term.negated = true;
    text.remove_prefix(1);
    if (quote != std::string::npos) --quote;
    if (text.empty() && quote == std::string::npos)
      return std::string("a lone \"") + token.text.front() + "\": put it before the term it negates";
  }
  size_t colon = text.find(':');
  const QueryKey* key = &WordKey();
  std::string_view value = text;
  if (colon != std::string_view::npos && (quote == std::string::npos || colon < quote)) {
    if (colon == 0) return token.written + ": a key goes before the colon";
    std::string error;
    key = FindQueryKey(text.substr(0, colon), term.parameter, error);
    if (key == nullptr) return error;
    value = text.substr(colon + 1);
    if (key->kind == TermKind::kParameter) term.text = text.substr(0, colon);  // as typed, for messages
  }
  term.key = key;
  term.kind = key->kind;
  std::string problem = key->parse(value, quote != std::string::npos, now, term, query);
  if (problem.empty()) return "";
  // "tag:: tag: needs a text": a row's own reason is given its key unless it names it already.
  std::string prefix = *key->key != '\0' && problem.find(std::string(key->key) + ":") == std::string::npos
                           ? std::string(key->key) + ": "
                           : "";
  if (key->kind == TermKind::kParameter || key->kind == TermKind::kAdded || key->kind == TermKind::kSeen)
    prefix = "";
  return token.written + ": " + prefix + problem;
}

}  // namespace

const Term* Query::Like() const {
  for (const auto& terms : alternatives)
    for (const Term& term : terms)
      if (term.kind == TermKind::kLike) return &term;
  return nullptr;
}

ParsedQuery ParseQuery(std::string_view text) {
  return ParseQuery(text, static_cast<int64_t>(std::time(nullptr)));
}

ParsedQuery ParseQuery(std::string_view text, int64_t now) {
  ParsedQuery parsed;
  std::vector<Token> tokens;
  if (std::string problem = Tokens(text, tokens); !problem.empty()) {
    parsed.error = problem;
    return parsed;
  }
  size_t terms = 0;
  for (const Token& token : tokens) terms += token.comma ? 0 : 1;
  if (terms > kLongestQuery) {
    parsed.error = "the query holds " + std::to_string(terms) + " terms; at most " +
                   std::to_string(kLongestQuery) + " are searched for";
    return parsed;
  }
  Query& query = parsed.query;
  std::vector<Term> current;
  bool after_comma = false, any_term = false;
  bool like = false;
  std::string like_text;
  for (const Token& token : tokens) {
    if (token.comma) {
      if (!any_term) {
        parsed.error = "a comma with no term before it";
        return parsed;
      }
      query.alternatives.push_back(std::move(current));
      current.clear();
      after_comma = true;
      any_term = false;
      continue;
    }
    Term term;
    if (std::string problem = ParseTerm(token, now, term, query); !problem.empty()) {
      parsed.error = problem;
      return parsed;
    }
    any_term = true;
    if (term.kind == TermKind::kSort) continue;  // an order of the whole list, no filter
    if (term.kind == TermKind::kLike) {
      if (like) {
        parsed.error = token.written + ": a query orders by one like: only";
        return parsed;
      }
      like = true;
      like_text = token.written;
    }
    current.push_back(std::move(term));
  }
  if (after_comma && !any_term) {
    parsed.error = "a comma with no term after it";
    return parsed;
  }
  if (!current.empty() || !query.alternatives.empty()) query.alternatives.push_back(std::move(current));
  for (const auto& alternative : query.alternatives)
    if (alternative.empty()) {
      parsed.error = "sort: orders the whole list: an alternative of sort: alone would match every sound";
      return parsed;
    }
  // like: orders the whole list by one sound, so it cannot stand for one alternative of several:
  // "like:ID , cutoff:100.." would otherwise be every sound.
  if (like && query.alternatives.size() > 1) {
    parsed.error = like_text + ": like: orders the whole list and cannot stand in one of several alternatives";
    return parsed;
  }
  if (like && query.sort) {
    parsed.error = like_text + ": a query orders by like: or by sort:, not both";
    return parsed;
  }
  return parsed;
}

}  // namespace library
