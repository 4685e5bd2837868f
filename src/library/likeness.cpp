#include "library/likeness.h"

#include <cstdlib>

#include "bank/parameter_table.h"

namespace library {

int ParameterOf(std::span<const uint8_t> record, int index) {
  if (record.size() < static_cast<size_t>(kRecordSize)) return 0;
  const Parameter& parameter = ParameterTable[static_cast<size_t>(index)];
  int value = 0;
  for (int bit = 0; bit < parameter.width; ++bit) {
    int p = parameter.first_bit + bit;
    value |= ((record[static_cast<size_t>(p / 4)] >> (p % 4)) & 1) << bit;
  }
  return value;
}

ParameterSet ValuesOf(std::span<const uint8_t> record) {
  ParameterSet values{};
  for (int k = 0; k < kParameterCount; ++k) values[static_cast<size_t>(k)] = static_cast<uint8_t>(ParameterOf(record, k));
  return values;
}

double Distance(const ParameterSet& a, const ParameterSet& b) {
  double sum = 0;
  for (int k = 0; k < kParameterCount; ++k)
    sum += std::abs(a[static_cast<size_t>(k)] - b[static_cast<size_t>(k)]) /
           static_cast<double>(ParameterTable[static_cast<size_t>(k)].maximum);
  return sum;
}

}  // namespace library
