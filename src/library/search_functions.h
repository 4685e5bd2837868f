#pragma once
// The SQL functions the search runs inside SQLite, registered on each connection:
//   tv_param(record, index)      a parameter's value
//   tv_word(word, names)         the word's MatchCost against a sound's names (4: no match)
//   tv_distance(record, record)  likeness.h's distance
#include "library/sqlite_handle.h"

namespace library {

// SQLITE_OK, or the code of the first that could not be registered.
int RegisterSearchFunctions(Database& db);

}  // namespace library
