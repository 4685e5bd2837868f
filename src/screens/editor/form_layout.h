#pragma once
// Where the parameter form shows each of the 38 parameters: its label and its 3-character value
// field, as (row, column) inside the form's window.
#include <array>

#include "bank/parameter_table.h"

struct FormPlace {
  int label_row, label_column;
  int field_row, field_column;
};

// Entry p - 1 is parameter p.
extern const std::array<FormPlace, kParameterCount> FormLayout;
