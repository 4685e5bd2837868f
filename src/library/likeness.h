#pragma once
// How alike two sounds are: the distance over the 38 parameters (as the model unpacks them,
// bank/field_conversion.h), each difference divided by its parameter's range, so that a switch
// turned over counts 1, as does a knob turned from end to end. 0 for the same values; at most 38.
#include "bank/parameter_table.h"

namespace library {

double Distance(const ParameterSet& a, const ParameterSet& b);

}  // namespace library
