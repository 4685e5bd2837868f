// The parameter form's key reader: which keys end the form.
#include "screens/editor/form_key_reader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/headless_fixture.h"
#include "ui/key_codes.h"

namespace {

using FormKeyReaderTest = HeadlessTest;

TEST_F(FormKeyReaderTest, FunctionKeysEndTheFormOthersDoNot) {
  const std::vector<std::pair<int, int>> cases = {
      {key::kF2, 1},    {key::kF5, 1},   {key::kF9, 1},   {key::kF10, 1},
      {key::kF1, 0},    {key::kEnter, 0}, {key::kUp, 0},  {key::kDown, 0},
      {key::kLeft, 0},  {key::kRight, 0}, {key::kEsc, 0}, {key::kF3, 0},
      {key::ForCharacter('a'), 0}, {key::ForCharacter('7'), 0}, {key::kF10, 1}, {key::kTab, 0},
  };
  for (auto [code, _] : cases) terminal.Press(code);
  for (auto [code, flag] : cases) {
    int end_flag = 1 - flag;  // the reader sets the flag both ways
    EXPECT_EQ(FormKeyReader(end_flag), code);
    EXPECT_EQ(end_flag, flag) << std::hex << code;
  }
}

}  // namespace
