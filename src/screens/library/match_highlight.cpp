#include "screens/library/match_highlight.h"

#include "library/query.h"

MatchHighlight::MatchHighlight(std::string_view query) {
  library::ParsedQuery parsed = library::ParseQuery(query);
  if (!parsed.ok()) return;
  for (const std::vector<library::Term>& terms : parsed.query.alternatives)
    for (const library::Term& term : terms)
      if (!term.negated && (term.kind == library::TermKind::kWord || term.kind == library::TermKind::kPhrase))
        matchers_.emplace_back(term.text, term.kind == library::TermKind::kWord);
}

std::vector<bool> MatchHighlight::Letters(std::string_view name) const {
  std::vector<bool> letters(name.size(), false);
  const std::string lower = library::LowerCase(name);
  for (const library::WordMatcher& matcher : matchers_)
    for (auto [start, length] : matcher.Spans(lower))
      for (size_t at = start; at < start + length && at < letters.size(); ++at) letters[at] = true;
  return letters;
}
