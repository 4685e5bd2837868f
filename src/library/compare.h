#pragma once
// Two sounds side by side, as `tulvex-library compare` and the browser's compare view show them:
// both sets of the 38 values, the parameters that differ, and how alike the two are.
#include <string>
#include <vector>

#include "bank/parameter_table.h"
#include "library/library.h"

namespace library {

struct SoundComparison {
  ParameterSet a{}, b{};
  std::vector<int> differing;  // table indices of the parameters that differ, in table order
  double distance = 0;         // how far apart they are (0: alike)
  std::string basis;           // what the distance measures: "parameters" or "sound"
};

// The one likeness a comparison gives: today the parameter distance like: orders by
// (likeness.h), with "parameters" in `basis`.
double ComparisonDistance(Library& library, const SoundRow& a, const SoundRow& b, std::string& basis);

SoundComparison CompareSounds(Library& library, const SoundRow& a, const SoundRow& b);

}  // namespace library
