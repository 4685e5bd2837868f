#pragma once
// The 38 packed parameters in the program's order, and the working copy of the one patch
// being edited or printed.
#include <array>
#include <cstdint>

constexpr int kParameterCount = 38;

struct Parameter {
  const char* group;
  const char* form_label;  // 18 characters, the range included
  int maximum;             // the range is 0 to maximum
  int width;               // bits
  int first_bit;           // stream bit of the value's least significant bit
  int label_row, label_column;
  int field_row, field_column;
  const char* chart_label;
};

// Entry p - 1 is parameter p.
extern const std::array<Parameter, kParameterCount> ParameterTable;

// Entry p - 1 is the value of parameter p.
extern std::array<uint8_t, kParameterCount> ParameterValues;

struct EditFieldTexts {
  std::array<std::array<char, 4>, kParameterCount> parameters{};  // 3 characters and a NUL
  std::array<char, 11> name{};                                    // 10 characters and a NUL
};
extern EditFieldTexts EditFields;

// The patch chosen on entering the editor (0 to 99).
extern int CurrentPatch;
