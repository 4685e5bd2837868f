#pragma once
// The step of the library's schema to version 2: sounds were once told apart by all 32 bytes of
// their records, so records that differ only in bits no parameter uses became separate sounds
// with the same values. Each sound now takes the id of its record as the instrument holds it
// (sound_id.h), and the sounds that thereby become one are merged, their sightings and tags,
// their names, the snapshots that held them, favourite if any was, shown if any was.
#include <string>

#include "library/sqlite_handle.h"

namespace library {

// Inside the migration's transaction; false with SQLite's reason in `error`.
bool MergeSoundsByHeldRecord(Database& db, std::string& error);

}  // namespace library
