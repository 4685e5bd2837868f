// The Move screen and the bank name list it draws.
#include "screens/files/copy_and_swap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screens/common/bank_name_list.h"
#include "screens/common/messages_fixture.h"
#include "support/files_fixture.h"

namespace {

// Drives CopyAndSwap with scripted keys and judges it by the bank and by the frames recorded on
// the way. SetUp fills the bank and keeps a copy in before, against which Patched compares slots
// after a run. Operation queues the keys of one copy or swap, and the tests add the key that
// leaves the screen or dismisses a box. Keys are queued before Run, and Frame(k) is the screen as
// it stood once k of them had been taken. The last test draws BankNameList directly, in a window
// of its own.
const std::string kBadNumber = "Incorrect Patch Number! Try Again...";

class CopyAndSwapTest : public FilesTest {
 public:
  void SetUp() override {
    FilesTest::SetUp();
    FillBank(7);
    before = PatchBank;
  }
  // Keys for one operation: the letter, then each number typed and ended with Enter.
  void Operation(char letter, const std::string& from, const std::string& to) {
    terminal.Press(Key(letter));
    terminal.Type(from);
    terminal.Press(key::kEnter);
    terminal.Type(to);
    terminal.Press(key::kEnter);
  }
  // True when slot n now holds both the name and the record that slot `like` held in the snapshot,
  // so moving only one of the two is caught.
  bool Patched(int n, int like) const {
    return PatchBank.names[n] == before.names[like] && PatchBank.records[n] == before.records[like];
  }
  PatchBankData before;
};

TEST_F(CopyAndSwapTest, CopyFiveToSevenThenSwapTwice) {
  const ui::ScreenImage screen_before = Screen();
  Operation('C', "5", "7");
  terminal.Press(Key('x'));  // any other key leaves
  EXPECT_TRUE(Run(CopyAndSwap));
  // Slot 7 must match the old slot 5; the other slots, 5 included, must match themselves.
  for (int n = 0; n < kPatchCount; ++n) EXPECT_TRUE(Patched(n, n == 7 ? 5 : n)) << n;
  EXPECT_EQ(Screen(), screen_before);

  const ui::ScreenImage& menu = Frame(0);
  EXPECT_EQ(Text(menu, 0, 17, 45), "<<< Copy And Swap Patches In Current Bank >>>");
  EXPECT_EQ(Text(menu, 24, 13, 57), "[ F1 - Help ]  [ C - Copy ]  [ S - Swap ]  [ Esc - Exit ]");
  EXPECT_EQ(Inside(menu, 21, 15, 50), "'C' - Copy    'S' - Swap    All Others - Exit: [ ]");
  EXPECT_EQ(InsideAttribute(menu, 21, 15), 31);
  // Cursor positions count from the corner of the screen, Inside from within the frame. The blank
  // between the brackets is inside row 21, column 15 + 48 = 63, so the cursor is at 22, 64.
  EXPECT_EQ(menu.cursor_row, 22);
  EXPECT_EQ(menu.cursor_column, 64);
  EXPECT_TRUE(menu.cursor_visible);
  const ui::ScreenImage& from = Frame(1);
  EXPECT_EQ(Inside(from, 21, 63, 1), "C");
  EXPECT_EQ(InsideAttribute(from, 21, 63), 79);
  EXPECT_EQ(Inside(from, 22, 17, 45), "Copy Patch From  [  ]  To  [  ]  !Overwrites!");
  // The first entry cell is 18 cells into the prompt: 17 + 18 = 35 inside, 36 on the screen. The
  // second is 28 cells in, which gives 45 and 46.
  EXPECT_EQ(from.cursor_column, 36);
  EXPECT_EQ(Frame(3).cursor_column, 46);
  EXPECT_EQ(Inside(Frame(3), 22, 35, 1), "5");
  EXPECT_EQ(InsideAttribute(Frame(3), 22, 35), 79);
  // Back at the menu: the prompt line cleared, the list showing the copy.
  const ui::ScreenImage& again = Frame(5);
  EXPECT_EQ(Inside(again, 22, 0, 78), std::string(78, ' '));
  EXPECT_EQ(Inside(again, 8, 2, 13), std::string(" 7)") + NameCells(before.names[5]).data());
  EXPECT_EQ(InsideAttribute(again, 8, 2), 31);

  FreshScreen();
  before = PatchBank;
  Operation('s', "5", "7");
  // No key is queued to leave with, so the keys run out at the menu and Run returns false.
  EXPECT_FALSE(Run(CopyAndSwap));
  EXPECT_TRUE(Patched(5, 7));
  EXPECT_TRUE(Patched(7, 5));
  EXPECT_EQ(Inside(Frame(1), 22, 18, 44), "Swap Patch From  [  ]  To  [  ]  !Exchanges!");
  EXPECT_EQ(Frame(1).cursor_column, 37);
  EXPECT_EQ(Frame(3).cursor_column, 47);
  FreshScreen();
  Operation('S', "7", "5");
  terminal.Press(key::kEsc);
  EXPECT_TRUE(Run(CopyAndSwap));
  for (int n = 0; n < kPatchCount; ++n) EXPECT_TRUE(Patched(n, n)) << n;
}

TEST_F(CopyAndSwapTest, NumbersThatAreRefusedAndTheWaysOut) {
  struct Case {
    const char* what;
    std::string keys;   // "\n" is Enter, "\x1b" Esc
    std::string error;  // the error box on the way back to the menu, if any
    // With `to` at -1 no slot number matches it, so the check after the run expects every slot
    // unchanged.
    int from = -1, to = -1;  // a copy that was made
  };
  const std::string kSame = ExpectedMessage("Patch Numbers Are The Same!");
  // Leading zeros do not matter (07 equals 7), a number stops at the first character that is not a
  // digit (4x is 4), and text without digits counts as 0, which is why two such entries are
  // refused as equal.
  const std::vector<Case> cases = {
      {"equal numbers", "C7\n07\n", kSame},
      {"minus one", "C-1\n", kBadNumber},
      {"a bad second number", "S3\n-5\n", kBadNumber},
      {"Esc in the first entry", "C\x1b", ""},
      {"Esc in the second entry", "S3\n\x1b", ""},
      {"Esc at the menu prompt", "\x1b", ""},
      {"blanks and letters are patch 0", "C  \nab\n", kSame},
      {"copy from 0 to 3", "c0\n3\n", "", 0, 3},
      {"a letter after a digit, a blank before one", "C4x\n 9\n", "", 4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatchBank = before;
    FreshScreen();
    for (char ch : c.keys) terminal.Press(ch == '\n' ? key::kEnter : ch == '\x1b' ? key::kEsc : Key(ch));
    // Esc leaves the whole screen even from inside an entry, so these cases get no leaving key.
    bool escaped = c.keys.back() == '\x1b';
    if (!c.error.empty()) terminal.Press(key::kEnter);  // dismisses the box
    if (!escaped) terminal.Press(Key('x'));             // then leaves at the menu prompt
    EXPECT_TRUE(Run(CopyAndSwap));
    if (!escaped) {
      const ui::ScreenImage& menu = LastFrame();
      EXPECT_EQ(menu.cursor_row, 22);
      EXPECT_EQ(menu.cursor_column, 64);
      // The last frame is the menu waiting for x, and the one before it is the box waiting for
      // Enter. "C7\n07\n" takes 6 keys, so the box is frame 6 and the menu frame 7. After a copy
      // that frame is the second entry, with no box.
      EXPECT_EQ(ErrorText(Frame(terminal.frames().size() - 2)), c.error);
      EXPECT_EQ(ErrorText(menu), "");
    }
    for (int n = 0; n < kPatchCount; ++n) ASSERT_TRUE(Patched(n, n == c.to ? c.from : n)) << n;
  }
}

TEST_F(CopyAndSwapTest, AnEmptyBankIsRefused) {
  // Clearing the name of patch 0 is enough for the bank to count as empty; the other slots are
  // left as they are.
  PatchBank.names[0] = {};
  const ui::ScreenImage screen_before = Screen();
  terminal.Press(key::kEnter);
  EXPECT_TRUE(Run(CopyAndSwap));
  EXPECT_EQ(ErrorText(LastFrame()), ExpectedMessage("Empty Data Set!  Load Data ..."));
  EXPECT_EQ(Screen(), screen_before);
  // A blank name copied over patch 0 is allowed; the screen stays until left.
  PatchBank.names[0] = {'X'};
  PatchBank.names[50] = {' ', ' '};
  Operation('C', "50", "0");
  terminal.Press(Key('q'));
  EXPECT_TRUE(Run(CopyAndSwap));
  EXPECT_TRUE(BankIsEmpty());
}

TEST_F(CopyAndSwapTest, TheNameListShowsEveryPatchInTenCells) {
  PatchBank.names[0] = {'T', 'E', 'N', 'L', 'E', 'T', 'T', 'E', 'R', 'S', 0};
  PatchBank.names[19] = {'s', 'h', 'o', 'r', 't', 0, 'h', 'i', 'd'};
  PatchBank.names[20] = {};
  // All 11 bytes are in use, so the list has to stop after ten cells by itself: the Z must not
  // appear.
  PatchBank.names[99] = {'\x01', '\n', '\xFF', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'Z'};  // no NUL
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  ui::PrintAt(0, 0, 31, "untouched");
  ui::SetTextAttribute(79);
  BankNameList();
  EXPECT_EQ(Inside(Screen(), 0, 0, 9), "untouched");
  // Five columns start 15 cells apart, each with 3 cells of number and 10 of name. For j = 4 the
  // text "80)" and its name start at column 2 + 60 = 62.
  std::string first_row(78, ' ');
  for (int j = 0; j < 5; ++j) {
    char number[4];
    std::snprintf(number, sizeof number, "%2d)", 20 * j);
    first_row.replace(2 + 15 * j, 13, std::string(number) + NameCells(PatchBank.names[20 * j]).data());
  }
  EXPECT_EQ(Inside(Screen(), 1, 0, 78), first_row);
  EXPECT_EQ(Inside(Screen(), 1, 2, 28), " 0)TENLETTERS  20)          ");
  EXPECT_EQ(Inside(Screen(), 20, 2, 13), "19)short     ");
  // The literal is split because a, b and c are hex digits and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(Inside(Screen(), 20, 62, 13), "99)\x01\n\xFF" "abcdefg");
  EXPECT_EQ(Inside(Screen(), 21, 0, 78), std::string(78, ' '));
  // Columns 2 and 14 are the ends of the first list column, 62 and 74 those of the last; all take
  // the text attribute set before the call.
  for (int column : {2, 14, 62, 74}) EXPECT_EQ(InsideAttribute(Screen(), 20, column), 79);
  EXPECT_EQ(InsideAttribute(Screen(), 20, 15), 31);  // between the columns: not drawn
}

}  // namespace
