#include "library/likeness.h"

#include <array>
#include <cstdlib>

#include "bank/parameter_table.h"

namespace library {

namespace {

// The record's 128-bit parameter stream: stream bit p is bit p % 4 of record byte p / 4.
unsigned __int128 Stream(std::span<const uint8_t> record) {
  uint64_t low = 0, high = 0;
  for (int i = 15; i >= 0; --i) {
    low = low << 4 | (record[static_cast<size_t>(i)] & 0x0F);
    high = high << 4 | (record[static_cast<size_t>(i + 16)] & 0x0F);
  }
  return static_cast<unsigned __int128>(high) << 64 | low;
}

struct Weights {
  std::array<double, kParameterCount> inverse_range{};
  Weights() {
    for (int k = 0; k < kParameterCount; ++k)
      inverse_range[static_cast<size_t>(k)] = 1.0 / ParameterTable[static_cast<size_t>(k)].maximum;
  }
};
const Weights kWeights;

int ValueIn(unsigned __int128 stream, int index) {
  const Parameter& parameter = ParameterTable[static_cast<size_t>(index)];
  return static_cast<int>((stream >> parameter.first_bit) & ((1u << parameter.width) - 1));
}

}  // namespace

int ParameterOf(std::span<const uint8_t> record, int index) {
  if (record.size() < static_cast<size_t>(kRecordSize)) return 0;
  return ValueIn(Stream(record), index);
}

ParameterSet ValuesOf(std::span<const uint8_t> record) {
  ParameterSet values{};
  if (record.size() < static_cast<size_t>(kRecordSize)) return values;
  unsigned __int128 stream = Stream(record);
  for (int k = 0; k < kParameterCount; ++k)
    values[static_cast<size_t>(k)] = static_cast<uint8_t>(ValueIn(stream, k));
  return values;
}

double Distance(const ParameterSet& a, const ParameterSet& b) {
  double sum = 0;
  for (size_t k = 0; k < static_cast<size_t>(kParameterCount); ++k)
    sum += std::abs(a[k] - b[k]) * kWeights.inverse_range[k];
  return sum;
}

}  // namespace library
