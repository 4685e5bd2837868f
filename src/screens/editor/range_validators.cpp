/*
 * Gives the form a validator for a parameter's maximum. A validator receives nothing but the text,
 * so the maximum is built into a template instance that calls the shared check. A further maximum
 * needs its own case in the switch, or RangeValidator gives nullptr for it.
 */
#include "screens/editor/range_validators.h"

#include <cstdio>

#include "bank/field_conversion.h"

int CheckRange(const char* text, int maximum) {
  int number = TextToNumber(text);
  if (number >= 0 && number <= maximum) return 0;
  char message[40];
  std::snprintf(message, sizeof message, "Field Must Be 0 - %d Only!", maximum);
  ui::ShowErrorBox(message);
  return 1;
}

namespace {

template <int kMaximum>
int ValidateRange(const char* text) {
  return CheckRange(text, kMaximum);
}

}  // namespace

ui::FieldValidator RangeValidator(int maximum) {
  switch (maximum) {
    case 1: return ValidateRange<1>;
    case 15: return ValidateRange<15>;
    case 31: return ValidateRange<31>;
    case 63: return ValidateRange<63>;
    case 127: return ValidateRange<127>;
    default: return nullptr;
  }
}
