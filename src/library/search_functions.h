#pragma once
// The SQL function a search runs inside SQLite, so that only the sounds that match leave it:
//   tv_match(s.id, s.favourite, s.hidden, s.added, s.record, s.names)
// gives 1 for a sound the search's test takes, 0 for the others. The test is the search's own,
// installed on the connection for the time of one statement.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "library/sqlite_handle.h"

namespace library {

// The columns tv_match passes on; valid during the call.
struct SoundColumns {
  int64_t key = 0;
  bool favourite = false, hidden = false;
  int64_t added = 0;
  std::span<const uint8_t> record;
  std::string_view names;
};

using SoundTest = std::function<bool(const SoundColumns&)>;

// Installs `test` as tv_match's (null: every sound fails); "" or SQLite's reason.
std::string InstallSoundTest(Database& db, const SoundTest* test);

}  // namespace library
