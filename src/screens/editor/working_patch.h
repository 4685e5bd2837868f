#pragma once
// The patch being edited: the working copy of its 38 values, the form's texts, and the bank slot
// it came from. The form unpacks the slot into it on entry and packs it back on the way out.
#include <array>

#include "bank/parameter_table.h"

// Entry p - 1 is the value of parameter p.
extern ParameterSet ParameterValues;

struct EditFieldTexts {
  std::array<std::array<char, 4>, kParameterCount> parameters{};  // 3 characters and a NUL
  std::array<char, 11> name{};                                    // 10 characters and a NUL
};
extern EditFieldTexts EditFields;

// The patch chosen on entering the editor (0 to 99).
extern int CurrentPatch;

// Overwrites all 38 ParameterValues from record n of the bank and the name edit text from name
// slot n. Only bits 0 to 3 of each record byte carry data; bits 4 to 7 are not read.
void UnpackPatch(int n);
// Overwrites record n from the 38 ParameterValues and name slot n from the name edit text. A value
// wider than its field keeps only the bits the field holds, so it never reaches a neighbour.
void PackPatch(int n);
