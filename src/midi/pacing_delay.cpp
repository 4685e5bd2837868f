#include "midi/pacing_delay.h"

#include "system/text_fields.h"

int ParsePacingDelay(const char* argument) {
  if (argument == nullptr) return 500;
  int value = sys::ParseNumber(argument);
  if (value < 1) return 500;
  return value > 32767 ? 32767 : value;
}
