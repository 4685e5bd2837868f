#pragma once
// The query language of search, export and the browser's search line, after beets' queries.
// Terms are joined by "and"; a comma between terms starts another alternative ("brass ,
// strings pad": brass, or strings and pad); a term starting with "-" or "^" is negated. Keys
// are read in any case. The keys themselves are one table (query_keys.h):
//   word  name:WORD    a name the sound was seen under holds the word (name_match.h)
//   "a b"  name:"a b"  ... holds the words as one phrase, in that order
//   KEY:V  KEY:L..H  KEY:L..  KEY:..H
//                      one of the 38 parameters by its .json key, or by the part after the dot
//                      where that names one parameter ("cutoff", not "attack")
//   tag:TAG            a tag of the user's or a suggested one
//   source:TEXT        a file path or archive name it was seen in holds TEXT (any case)
//   fav:1  hidden:1    favourites, hidden sounds (0 for the others); hidden sounds are left out
//                      unless the query names hidden:
//   added:DATES        when the sound first came into the library (query_dates.h)
//   seen:DATES         when any of its sightings did
//   child:ID           a child of that sound (an operation on sounds made it from it)
//   parent:ID          a parent of that sound; both list hidden sounds too
//   bred:1  bred:0     the sounds an operation made, the others
//   like:ID            orders the matches by likeness to that sound; a query of one
//                      alternative only, as it orders the whole list
//   sort:KEY sort:KEY- orders by name, seen (the sightings), added or a parameter; "-" descends
//   list:NAME          the sounds of a list the user keeps: a fixed list's, or what its saved
//                      search matches when it is used
//   author:TEXT  comment:TEXT
//                      the sound's note holds TEXT (any case)
// A query holds at most kLongestQuery terms.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace library {

struct QueryKey;

enum class TermKind {
  kWord, kPhrase, kParameter, kTag, kSource, kFavourite, kHidden, kAdded, kSeen, kChild, kParent,
  kBred, kLike, kSort, kList, kAuthor, kComment
};

struct Term {
  TermKind kind = TermKind::kWord;
  const QueryKey* key = nullptr;  // its row of the table
  bool negated = false;
  std::string text;       // the word or phrase (name bytes, lower case), tag, source, list, note
                          // text or like: id
  int parameter = -1;     // table index for kParameter
  int64_t low = 0, high = 0;  // the range, both included: values, or Unix times for dates; the
                              // flag value in low for fav: and hidden:
};

enum class SortBy { kName, kSightings, kAdded, kParameter };

struct SortOrder {
  SortBy by = SortBy::kName;
  int parameter = -1;
  bool descending = false;
};

struct Query {
  // An or of ands; empty matches every sound. A like: stands as a term of its alternative (it
  // filters nothing).
  std::vector<std::vector<Term>> alternatives;
  std::optional<SortOrder> sort;
  bool names_hidden = false;  // some term is hidden:
  // The like: term, or null.
  const Term* Like() const;
};

struct ParsedQuery {
  std::string error;  // one line naming the term at fault
  Query query;
  bool ok() const { return error.empty(); }
};

// Enough for any query typed by hand or built from a few hundred marks, and few enough that
// each search stays quick.
constexpr size_t kLongestQuery = 1000;

// `now`: the Unix time relative dates ("-1w") count back from.
ParsedQuery ParseQuery(std::string_view text, int64_t now);
ParsedQuery ParseQuery(std::string_view text);

}  // namespace library
