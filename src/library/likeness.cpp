#include "library/likeness.h"

#include <array>
#include <cstdlib>

namespace library {

namespace {

struct Weights {
  std::array<double, kParameterCount> inverse_range{};
  Weights() {
    for (int k = 0; k < kParameterCount; ++k)
      inverse_range[static_cast<size_t>(k)] = 1.0 / ParameterTable[static_cast<size_t>(k)].maximum;
  }
};
const Weights kWeights;

}  // namespace

double Distance(const ParameterSet& a, const ParameterSet& b) {
  double sum = 0;
  for (size_t k = 0; k < static_cast<size_t>(kParameterCount); ++k)
    sum += std::abs(a[k] - b[k]) * kWeights.inverse_range[k];
  return sum;
}

}  // namespace library
