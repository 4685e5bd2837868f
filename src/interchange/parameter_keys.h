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
// A key as a user types it, in any case: a whole key, or the part after its dot where that
// names one parameter ("cutoff", not "attack"). The table index, or -1 with `error` saying why
// ("\"attack\" is ambiguous: vcf_envelope.attack or vca_envelope.attack", or that no key is
// spelled so). tulvex-bank set and the library's queries both read keys through this.
int ParameterIndexOfShortKey(std::string_view key, std::string& error);
// The form label without its range: "Attack", "Keyboard 1/2".
std::string ParameterLabel(int index);
// "0-15".
std::string ParameterRange(int index);

}  // namespace interchange
