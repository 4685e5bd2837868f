// The parameter form's layout against the typed-up table: every label's and field's place.
#include "screens/editor/form_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/parameter_table_fixture.h"

namespace {

TEST(FormLayoutTest, EveryPlaceIsTheTypedOne) {
  const std::vector<TypedParameter>& typed = TypedParameterTable();
  // This stops the test at once, since a shorter typed table would let the loop below read past
  // its end.
  ASSERT_EQ(typed.size(), static_cast<size_t>(kParameterCount));
  for (int p = 1; p <= kParameterCount; ++p) {
    // Parameters count from 1 and both tables from 0, so parameter 1 is compared at index 0 and
    // the last one at kParameterCount - 1.
    const TypedParameter& want = typed[p - 1];
    const FormPlace& have = FormLayout[p - 1];
    SCOPED_TRACE("parameter " + std::to_string(p) + " " + want.chart_label);
    EXPECT_EQ(have.label_row, want.label_row);
    EXPECT_EQ(have.label_column, want.label_column);
    EXPECT_EQ(have.field_row, want.field_row);
    EXPECT_EQ(have.field_column, want.field_column);
  }
}

}  // namespace
