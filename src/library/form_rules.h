#pragma once
// The rules every sound an operation makes keeps, the rules the editor's parameter form holds
// its user to: each value within its parameter's range, and the two filter keyboard switches
// never both on.
#include "bank/parameter_table.h"

namespace library {

// Table indexes of "Keyboard Full" and "Keyboard 1/2".
constexpr int kKeyboardFull = 28;
constexpr int kKeyboardHalf = 29;

bool MeetsFormRules(const ParameterSet& values);
// The values brought within the rules: a value above its range is held to the range's top; of
// two keyboard switches both on, `keep_on` (kKeyboardFull or kKeyboardHalf) stays on and the
// other goes off.
void KeepFormRules(ParameterSet& values, int keep_on = kKeyboardFull);

}  // namespace library
