// The simulated instrument's demo bank holds only programs the parameter form would store: every
// value within its range and never both filter keyboard fields on, so that a received demo
// program can be renamed and stored, and tulvex-bank set accepts it.
#include <gtest/gtest.h>

#include "bank/parameter_table_fixture.h"
#include "bank/patch_bank.h"
#include "midi/backends/simulated_prophet.h"

namespace {

// Parameter p's value in the record, read by the typed table's bits.
int TypedValue(const PatchRecord& record, const TypedParameter& p) {
  int value = 0;
  for (int bit = 0; bit < p.width; ++bit) {
    int stream = p.first_bit + bit;
    value |= ((record[stream / 4] >> (stream % 4)) & 1) << bit;
  }
  return value;
}

TEST(DemoBank, EveryProgramPassesEveryRuleOfTheForm) {
  const auto& table = TypedParameterTable();
  ASSERT_EQ(table.size(), 38u);
  SimulatedProphet prophet;
  PatchBankData received{};
  for (int n = 0; n < kPatchCount; ++n) {
    SCOPED_TRACE("program " + std::to_string(n));
    PatchRecord record = prophet.Program(n);
    EXPECT_EQ(record, DemoProgram(n));
    for (uint8_t byte : record) EXPECT_EQ(byte & 0xF0, 0);  // data bits only
    for (const TypedParameter& p : table) EXPECT_LE(TypedValue(record, p), p.maximum) << p.number;
    // Keyboard Full (29) and Keyboard 1/2 (30): one of them must be 0.
    EXPECT_FALSE(TypedValue(record, table[29 - 1]) != 0 && TypedValue(record, table[30 - 1]) != 0);
    // The name a received program takes: letters, digits and blanks, as the name field's picture.
    SetGeneratedName(received, n);
    for (int i = 0; i < kNameLength; ++i) {
      char ch = received.names[n][i];
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ') << i;
    }
  }
}

}  // namespace
