#pragma once
// The small text jobs that the kit, the bank and the printer share: which characters count as
// white space, fixed-width texts that end at a NUL, and typed numbers.
#include <climits>

namespace sys {

// Blank, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool IsWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Exactly `count` characters into `out` (no NUL added): those of `text` up to its first NUL
// within the count, then blanks. `out` may be `text` itself.
void PadWithBlanks(char* out, const char* text, int count);

// A typed number: leading white space, an optional sign, decimal digits up to the first other
// character; no digits give 0. A number beyond `lowest` or `highest` gives that limit.
int ParseNumber(const char* text, int lowest = INT_MIN, int highest = INT_MAX);

}  // namespace sys
