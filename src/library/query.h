#pragma once
// The query language of search, export and the browser's search line. Terms are joined by
// "and"; a comma between terms starts another alternative ("brass , strings pad": brass, or
// strings and pad); a term starting with "-" is negated.
//   word               a name the sound was seen under holds it (name_match.h)
//   KEY:V  KEY:L..H  KEY:L..  KEY:..H
//                      one of the 38 parameters by its .json key, or by the part after the dot
//                      where that names one parameter ("cutoff", not "attack")
//   tag:TAG            a tag of the user's or a suggested one
//   source:TEXT        a file path or archive name it was seen in holds TEXT (any case)
//   fav:1  hidden:1    favourites, hidden sounds (0 for the others); hidden sounds are left out
//                      unless the query names hidden:
//   like:ID            orders the matches by likeness to that sound (one like: a query)
#include <string>
#include <string_view>
#include <vector>

namespace library {

enum class TermKind { kWord, kParameter, kTag, kSource, kFavourite, kHidden };

struct Term {
  TermKind kind = TermKind::kWord;
  bool negated = false;
  std::string text;   // the word, tag or source text
  int parameter = -1; // table index for kParameter
  int low = 0, high = 0;  // the range, both included; the flag value in low for fav: and hidden:
};

struct Query {
  std::vector<std::vector<Term>> alternatives;  // or of ands; empty matches every sound
  std::string like;  // the like: id as given, "" for none
  bool names_hidden = false;  // some term is hidden:
};

struct ParsedQuery {
  std::string error;  // one line naming the term at fault
  Query query;
  bool ok() const { return error.empty(); }
};

ParsedQuery ParseQuery(std::string_view text);

}  // namespace library
