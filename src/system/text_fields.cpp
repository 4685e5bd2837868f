/*
 * Pads, parses and checks short texts for fixed-width fields. The functions keep no state, and
 * unusable input gives a limit, -1 or false.
 */
#include "system/text_fields.h"

#include <cctype>
#include <cstdio>

namespace sys {

void PadWithBlanks(char* out, const char* text, int count) {
  bool ended = false;
  for (int i = 0; i < count; ++i) {
    // Nothing past the NUL is read, so `text` may be shorter than `count`.
    if (!ended && text[i] == '\0') ended = true;
    out[i] = ended ? ' ' : text[i];
  }
}

int ParseNumber(const char* text, int lowest, int highest) {
  const char* p = text;
  while (IsWhiteSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Digits beyond the limit change nothing more: the number stays at the limit.
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    // Growth stops once the value passes 2147483648, so it peaks at 21474836489 and cannot
    // overflow a long long.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (value < lowest) return lowest;
  if (value > highest) return highest;
  return static_cast<int>(value);
}

int ParseIndex(std::string_view text, int limit) {
  // Three digits keep the value at 999 or less; "007" gives 7.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    value = value * 10 + (ch - '0');
  }
  return value < limit ? value : -1;
}

bool PictureTakes(char picture, char ch) {
  // The ctype functions are undefined for a negative char.
  unsigned char c = static_cast<unsigned char>(ch);
  if (picture == kPictureAlphanumeric) return std::isalnum(c) || ch == ' ';
  if (picture == kPictureDigit) return std::isdigit(c) || ch == ' ';
  return c >= 0x20 && c < 0x7F;
}

std::string FormattedText(const char* format, va_list arguments) {
  char text[kLongestFormattedText + 1];
  std::vsnprintf(text, sizeof text, format, arguments);
  return text;
}

}  // namespace sys
