#pragma once
// How alike two sounds are: the distance over the 38 parameters, each difference divided by its
// parameter's range, so that a switch turned over counts 1, as does a knob turned from end to
// end. 0 for the same values; at most 38.
#include <span>

#include "bank/field_conversion.h"
#include "bank/patch_bank.h"

namespace library {

// The value of parameter `index` (0 to 37) in a record of 32 bytes; 0 for a shorter one.
int ParameterOf(std::span<const uint8_t> record, int index);
ParameterSet ValuesOf(std::span<const uint8_t> record);
double Distance(const ParameterSet& a, const ParameterSet& b);

}  // namespace library
