#pragma once
// The 38 parameters as typed up by hand in tests/bank/fixtures/parameter_table.txt, so that the
// tests compare the program's table and its screens with text nobody copied from the program.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/fixture_file.h"

struct TypedParameter {
  int number;
  std::string form_label;  // 18 characters, the range included
  int maximum;             // the range is 0 to maximum
  int width;
  int first_bit;
  int label_row, label_column;
  int field_row, field_column;
  std::string chart_label;
};

// Entry p - 1 is parameter p.
inline const std::vector<TypedParameter>& TypedParameterTable() {
  static const std::vector<TypedParameter> table = [] {
    std::vector<TypedParameter> rows;
    for (const std::string& line : fixture::Lines("bank/fixtures/parameter_table.txt")) {
      std::vector<std::string> f = fixture::Fields(line);
      if (f.size() != 8 || f[2].rfind("0-", 0) != 0) {
        ADD_FAILURE() << "parameter table fixture: " << line;
        continue;
      }
      auto [label_row, label_column] = fixture::Position(f[5]);
      auto [field_row, field_column] = fixture::Position(f[6]);
      rows.push_back({std::atoi(f[0].c_str()), fixture::QuotedText(f[1]), std::atoi(f[2].c_str() + 2),
                      std::atoi(f[3].c_str()), std::atoi(f[4].c_str()), label_row, label_column, field_row,
                      field_column, fixture::QuotedText(f[7])});
    }
    return rows;
  }();
  return table;
}
