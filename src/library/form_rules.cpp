#include "library/form_rules.h"

#include <cstddef>

namespace library {

bool MeetsFormRules(const ParameterSet& values) {
  for (std::size_t k = 0; k < values.size(); ++k)
    if (values[k] > ParameterTable[k].maximum) return false;
  return !(values[kKeyboardFull] != 0 && values[kKeyboardHalf] != 0);
}

void KeepFormRules(ParameterSet& values, int keep_on) {
  for (std::size_t k = 0; k < values.size(); ++k)
    if (values[k] > ParameterTable[k].maximum) values[k] = static_cast<uint8_t>(ParameterTable[k].maximum);
  if (values[kKeyboardFull] != 0 && values[kKeyboardHalf] != 0)
    values[keep_on == kKeyboardFull ? kKeyboardHalf : kKeyboardFull] = 0;
}

}  // namespace library
