#pragma once
// The dates of added: and seen:, as beets reads them: a date names its whole period
// ("2026" the year, "2026-01" the month, "2026-01-15" the day, "2026-01-15T10" the hour, in
// local time); a relative date counts back from now ("-3d", "-1w", "-2m", "-1y": days, weeks,
// months of 30 days, years of 365). A range is L..H (from the start of L to the end of H), L..
// or ..H; a relative date alone runs from then to now.
#include <cstdint>
#include <string>
#include <string_view>

namespace library {

// The Unix times from `low` to `high`, both included; "" or the reason.
std::string ParseDateRange(std::string_view value, int64_t now, int64_t& low, int64_t& high);

}  // namespace library
