// A bank loaded from a file, rearranged with Move, saved under a typed name and loaded again
// is byte for byte what the file layout and the moves make of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/files/copy_and_swap.h"
#include "screens/files/load_bank.h"
#include "screens/files/save_bank.h"
#include "support/files_fixture.h"

namespace {

using BankRoundTripTest = FilesTest;

TEST_F(BankRoundTripTest, LoadMoveSaveLoad) {
  FillBank(8);
  Bytes file = BankBytes();
  file[10 * kBankFileRecordSize] = 0;  // record 10 is empty: slot 10 keeps its zeros
  WriteFile("IN.TVX", file);
  PatchBank = {};

  Bytes expected = file;
  auto record = [&](int n) { return expected.begin() + n * kBankFileRecordSize; };
  std::fill(record(10), record(11), 0);
  std::copy(record(5), record(6), record(7));                    // copy 5 to 7
  std::swap_ranges(record(1), record(2), record(2));             // swap 1 and 2

  auto run = [&](void (*screen)(), std::initializer_list<int> keys, std::string_view typed = "",
                 std::initializer_list<int> after = {}) {
    FreshScreen();
    terminal.Press(keys);
    terminal.Type(typed);
    terminal.Press(after);
    EXPECT_TRUE(Run(screen));
    EXPECT_EQ(terminal.PendingKeys(), 0);
  };
  const int enter = key::kEnter;
  run(LoadBank, {key::kDown, enter, enter});
  run(CopyAndSwap, {Key('C'), Key('5'), enter, Key('7'), enter, Key('S'), Key('1'), enter, Key('2'),
                    enter, key::kEsc});
  run(SaveBank, {Key('Y'), Key('Y')}, "OUT.TVX", {enter, Key('Y'), enter});
  EXPECT_EQ(ReadFile("OUT.TVX"), expected);

  PatchBank = {};
  run(LoadBank, {key::kDown, key::kDown, enter, enter});
  EXPECT_EQ(BankBytes(), expected);
}

}  // namespace
