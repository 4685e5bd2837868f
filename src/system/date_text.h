#pragma once
// A moment as the programs show it to their user: local time, to the minute.
#include <cstdint>
#include <string>

namespace sys {

// Unix time as "2026-12-20 19:30" in the local time zone.
std::string DateText(int64_t unix_time);

}  // namespace sys
