#pragma once
// The keys of the query language, one table: each row its key as typed before the colon, the
// kind of term it makes, the parser of its value and how a sound is tested against it. A new
// term is one row here and its parser and test. The 38 parameter keys are one row of their own,
// met by any key that names a parameter (interchange/parameter_keys.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bank/parameter_table.h"
#include "library/query.h"

namespace library {

// What a search knows of one sound while it tests the terms.
struct SoundFacts {
  int64_t key = 0;  // its row key (sound_id.h)
  bool favourite = false, hidden = false;
  int64_t added = 0;
  ParameterSet values{};  // its record unpacked, where the query reads them
};

struct QueryKey {
  const char* key;  // lower case; "" for the parameters' row
  TermKind kind;
  // Reads the value into `term` (or `query`, for an ordering); "" or the reason, which the
  // parser puts behind the term. `quoted`: the value was written in double quotes.
  std::string (*parse)(std::string_view value, bool quoted, int64_t now, Term& term, Query& query);
  // A term the sound's own row answers; null for the others.
  bool (*holds)(const Term& term, const SoundFacts& sound);
  // A term over the library's other tables: SQL selecting the ids of the sounds it holds, with
  // ?1 the term's text, or ?1 and ?2 its range when `binds_range`; null for the others.
  const char* sql;
  bool binds_range;
};

// Every row; the plain word's row first.
std::span<const QueryKey> QueryKeys();
// The row of a key typed in any case (a parameter key gives the parameters' row and its index
// in `parameter`), or null with the reason in `error`.
const QueryKey* FindQueryKey(std::string_view key, int& parameter, std::string& error);
// The row that plain words and quoted phrases stand for.
const QueryKey& WordKey();

}  // namespace library
