#pragma once
// Stable names of the 38 parameters for files and command lines: the group and the form label
// without its range, in lower case with underscores ("vcf_envelope.attack"); a parameter
// without a group is its label alone ("mixer").
#include <array>
#include <string>
#include <string_view>

#include "bank/parameter_table.h"

namespace interchange {

// Entry p - 1 is the key of parameter p.
const std::array<std::string, kParameterCount>& ParameterKeys();
// The table index (parameter number - 1) of a key, or -1.
int ParameterIndexOfKey(std::string_view key);
// The form label without its range: "Attack", "Keyboard 1/2".
std::string ParameterLabel(int index);
// "0-15".
std::string ParameterRange(int index);

}  // namespace interchange
