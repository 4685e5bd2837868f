#include "midi/pacing_delay.h"

#include <algorithm>

#include "system/text_fields.h"

int ParsePacingDelay(const char* argument) {
  if (argument == nullptr) return kDefaultPacingDelay;
  int value = sys::ParseNumber(argument);
  if (value < kLeastPacingDelay) return kDefaultPacingDelay;
  return value > kMostPacingDelay ? kMostPacingDelay : value;
}

std::string ReadPacingDelayOption(const std::string& text, int& delay) {
  // Held just past the range while read, so that no number of digits overflows.
  int value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') {
      value = 0;
      break;
    }
    value = std::min(value * 10 + (ch - '0'), kMostPacingDelay + 1);
  }
  if (value < kLeastPacingDelay || value > kMostPacingDelay)
    return "a pacing delay is a whole number of microseconds from " +
           std::to_string(kLeastPacingDelay) + " to " + std::to_string(kMostPacingDelay);
  delay = value;
  return "";
}

std::string PacingDelayHelp() {
  return "pacing wait after each byte, " + std::to_string(kLeastPacingDelay) + " to " +
         std::to_string(kMostPacingDelay) + " microseconds (default " +
         std::to_string(kDefaultPacingDelay) + ")";
}
