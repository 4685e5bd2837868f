// The parameter table against the typed-up table: every label, range and bit place.
#include "bank/parameter_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bank/parameter_table_fixture.h"

namespace {

TEST(ParameterTableTest, EveryEntryIsTheTypedOne) {
  const std::vector<TypedParameter>& typed = TypedParameterTable();
  ASSERT_EQ(typed.size(), static_cast<size_t>(kParameterCount));
  for (int p = 1; p <= kParameterCount; ++p) {
    const TypedParameter& want = typed[p - 1];
    const Parameter& have = ParameterTable[p - 1];
    SCOPED_TRACE("parameter " + std::to_string(p) + " " + want.chart_label);
    ASSERT_EQ(want.number, p);
    EXPECT_EQ(std::string(have.form_label), want.form_label);
    EXPECT_EQ(have.maximum, want.maximum);
    EXPECT_EQ(have.width, want.width);
    EXPECT_EQ(have.first_bit, want.first_bit);
    EXPECT_EQ(std::string(have.chart_label), want.chart_label);
  }
}

// The typed table holds together by itself: a slip of the typist shows here, not as a program fault.
TEST(ParameterTableTest, TypedTableIsConsistent) {
  std::array<int, 128> owners{};
  for (const TypedParameter& t : TypedParameterTable()) {
    SCOPED_TRACE("parameter " + std::to_string(t.number));
    EXPECT_EQ(t.form_label.size(), 18u);
    EXPECT_EQ(t.maximum, (1 << t.width) - 1);
    EXPECT_EQ(t.form_label.substr(t.form_label.rfind(' ') + 1), "0-" + std::to_string(t.maximum));
    EXPECT_EQ(t.field_row, t.label_row);
    EXPECT_EQ(t.field_column, t.label_column + 19);
    for (int bit = t.first_bit; bit < t.first_bit + t.width; ++bit) {
      ASSERT_LT(bit, 128);
      ++owners[bit];
    }
  }
  for (int bit = 0; bit < 128; ++bit) EXPECT_EQ(owners[bit], 1) << "stream bit " << bit;
}

}  // namespace
