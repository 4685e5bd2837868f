#pragma once
// The 38 packed parameters in the program's order: their groups, labels, ranges, bit positions
// in the record, and the chart's labels. Where the form shows them is the editor's
// (screens/editor/form_layout.h).
#include <array>
#include <cstdint>

constexpr int kParameterCount = 38;

struct Parameter {
  const char* group;
  const char* form_label;  // 18 characters, the range included
  int maximum;             // the range is 0 to maximum
  int width;               // bits
  int first_bit;           // stream bit of the value's least significant bit
  const char* chart_label;
};

// Entry p - 1 is parameter p.
extern const std::array<Parameter, kParameterCount> ParameterTable;

// Entry p - 1 is the value of parameter p.
using ParameterSet = std::array<uint8_t, kParameterCount>;
