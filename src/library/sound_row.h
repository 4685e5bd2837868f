#pragma once
// The one column list of a sound and its one reader: every SELECT of sounds (search, like:,
// dupes, history, a sound's detail) names kSoundColumns of the sounds table as `s` and reads
// them back with ReadSoundRow, so that a new column is one change here.
#include <string>
#include <string_view>

#include "library/library.h"
#include "library/sqlite_handle.h"

namespace library {

constexpr const char* kSoundColumns =
    "s.id, s.record, s.name, s.favourite, s.hidden, s.sightings, s.added, s.names";
constexpr int kSoundColumnCount = 8;

// The row at columns `first` to `first` + kSoundColumnCount - 1; its tags and short id are
// filled in by the store (store.h), for the rows kept.
SoundRow ReadSoundRow(const Statement& statement, int first = 0);
// The `names` column of that row: lower-case names, one a line (name_match.h); valid until the
// statement steps again.
std::string_view SoundNames(const Statement& statement, int first = 0);

}  // namespace library
