#include "system/text_fields.h"

namespace sys {

void PadWithBlanks(char* out, const char* text, int count) {
  bool ended = false;
  for (int i = 0; i < count; ++i) {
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
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (value < lowest) return lowest;
  if (value > highest) return highest;
  return static_cast<int>(value);
}

}  // namespace sys
