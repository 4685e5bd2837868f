#pragma once
// The small text jobs that the kit, the bank and the printer share: which characters count as
// white space, fixed-width texts that end at a NUL, and typed numbers.
#include <climits>
#include <cstdarg>
#include <string>
#include <string_view>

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

// One to three decimal digits and nothing else, as a number below `limit`; -1 otherwise.
int ParseIndex(std::string_view text, int limit);

// printf's text of `format` and its arguments, cut to its first 255 characters: the longest
// text one formatted call prints to the printer or into a window.
constexpr int kLongestFormattedText = 255;
std::string FormattedText(const char* format, va_list arguments)
    __attribute__((format(printf, 1, 0)));

// Picture characters of a typed text: 'X' takes a letter, a digit or a blank; '%' a digit or a
// blank; any other picture character takes every printable character.
constexpr char kPictureAlphanumeric = 'X';
constexpr char kPictureDigit = '%';
// True when a position with picture character `picture` takes `ch`.
bool PictureTakes(char picture, char ch);

}  // namespace sys
