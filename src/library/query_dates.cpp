#include "library/query_dates.h"

#include <charconv>
#include <ctime>
#include <limits>
#include <optional>

namespace library {

namespace {

struct Period {
  int64_t first = 0, last = 0;
};

std::optional<int> Digits(std::string_view text, size_t count) {
  if (text.size() != count) return std::nullopt;
  int value = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int64_t LocalTime(int year, int month, int day, int hour) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&fields));
}

// YYYY, YYYY-MM, YYYY-MM-DD or YYYY-MM-DDTHH: from its first second to its last.
std::optional<Period> AbsolutePeriod(std::string_view text) {
  std::optional<int> year = Digits(text.substr(0, 4), 4);
  if (!year || *year < 1970 || *year > 9999) return std::nullopt;
  int month = 1, day = 1, hour = 0;
  int depth = 0;  // 0 year, 1 month, 2 day, 3 hour
  std::string_view rest = text.substr(4);
  if (!rest.empty()) {
    std::optional<int> m = rest[0] == '-' ? Digits(rest.substr(1, 2), 2) : std::nullopt;
    if (!m || *m < 1 || *m > 12) return std::nullopt;
    month = *m, depth = 1, rest.remove_prefix(std::min<size_t>(3, rest.size()));
  }
  if (!rest.empty()) {
    std::optional<int> d = rest[0] == '-' ? Digits(rest.substr(1, 2), 2) : std::nullopt;
    if (!d || *d < 1 || *d > 31) return std::nullopt;
    day = *d, depth = 2, rest.remove_prefix(std::min<size_t>(3, rest.size()));
  }
  if (!rest.empty()) {
    std::optional<int> h = rest[0] == 'T' ? Digits(rest.substr(1, 2), 2) : std::nullopt;
    if (!h || *h > 23) return std::nullopt;
    hour = *h, depth = 3, rest.remove_prefix(std::min<size_t>(3, rest.size()));
  }
  if (!rest.empty()) return std::nullopt;
  Period period;
  period.first = LocalTime(year.value(), month, day, hour);
  int64_t next = depth == 0   ? LocalTime(*year + 1, 1, 1, 0)
                 : depth == 1 ? LocalTime(*year, month + 1, 1, 0)
                 : depth == 2 ? LocalTime(*year, month, day + 1, 0)
                              : LocalTime(*year, month, day, hour + 1);
  // mktime carries a day 31 of a 30-day month into the next: such a date is no date.
  std::tm check{};
  auto first = static_cast<std::time_t>(period.first);
  localtime_r(&first, &check);
  if (check.tm_mday != day) return std::nullopt;
  period.last = next - 1;
  return period;
}

// -N followed by d, w, m or y: that long before now.
std::optional<int64_t> RelativeTime(std::string_view text, int64_t now) {
  if (text.size() < 3 || text.front() != '-') return std::nullopt;
  int64_t unit = 0;
  switch (text.back()) {
    case 'd': unit = 86400; break;
    case 'w': unit = 7 * 86400; break;
    case 'm': unit = 30 * 86400; break;
    case 'y': unit = 365 * 86400; break;
    default: return std::nullopt;
  }
  std::string_view number = text.substr(1, text.size() - 2);
  int count = 0;
  auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), count);
  if (problem != std::errc() || end != number.data() + number.size() || count < 0 || count > 100000)
    return std::nullopt;
  return now - count * unit;
}

// A date of either kind as a period; a relative date is the instant it names.
std::optional<Period> PeriodOf(std::string_view text, int64_t now) {
  if (std::optional<int64_t> relative = RelativeTime(text, now)) return Period{*relative, *relative};
  return AbsolutePeriod(text);
}

}  // namespace

std::string ParseDateRange(std::string_view value, int64_t now, int64_t& low, int64_t& high) {
  const std::string kForms =
      "not a date or range (2026, 2026-01, 2026-01-15, -1w; L..H, L.. or ..H)";
  size_t dots = value.find("..");
  if (dots == std::string_view::npos) {
    std::optional<Period> period = PeriodOf(value, now);
    if (!period) return kForms;
    low = period->first;
    high = RelativeTime(value, now) ? now : period->last;
    return "";
  }
  std::string_view left = value.substr(0, dots), right = value.substr(dots + 2);
  if (left.empty() && right.empty()) return kForms;
  low = std::numeric_limits<int64_t>::min();
  high = std::numeric_limits<int64_t>::max();
  if (!left.empty()) {
    std::optional<Period> period = PeriodOf(left, now);
    if (!period) return kForms;
    low = period->first;
  }
  if (!right.empty()) {
    std::optional<Period> period = PeriodOf(right, now);
    if (!period) return kForms;
    high = period->last;
  }
  if (low > high) return "the range runs backwards";
  return "";
}

}  // namespace library
