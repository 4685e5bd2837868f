// The patch editor's first stage: the empty-bank refusal, the name list and the patch number.
#include "screens/editor/patch_editor.h"

#include <gtest/gtest.h>

#include "screens/common/bank_name_list.h"
#include "editor_fixture.h"

namespace {

using PatchEditorTest = EditorTest;

// Patch 0's name alone decides that the bank is empty: an empty name and one of only blanks and a
// tab are both refused, although patch 5 has a name.
TEST_F(PatchEditorTest, EmptyBankIsRefusedAndTheScreenComesBack) {
  for (const char* name : {"", "   \t "}) {
    PatchBank = {};
    SetName(0, name);
    SetName(5, "Brass");  // other names do not count
    ui::PrintAt(3, 3, 7, "menu");
    const ui::ScreenImage before = Screen();
    size_t frames = terminal.frames().size();
    // Keys are queued before the editor runs, and each key read adds one frame. This Enter
    // dismisses the box, so the single new frame shows the box still up.
    terminal.Press(key::kEnter);
    ASSERT_TRUE(Run(PatchEditor));
    ASSERT_EQ(terminal.frames().size(), frames + 1);
    const ui::ScreenImage& box = terminal.frames().back();
    EXPECT_EQ(Text(box, 0, 24, 32), "<<< Current Patch Bank Names >>>");
    EXPECT_EQ(Text(box, ScreenRow(9) + 3, ScreenColumn(21) + 2, 34),
              "  Empty Data Set!  Load Data ...  ");
    EXPECT_EQ(Text(box, ScreenRow(1), ScreenColumn(2), 3), "   ");  // no name list
    EXPECT_EQ(Screen().cells, before.cells);
    EXPECT_FALSE(ui::EscapeAllowed());
  }
}

// The list runs down 20 rows, then moves 15 columns right: patch n stands at row 1 + n % 20,
// column 2 + 15 * (n / 20). Patch 99 thus lands at row 20, column 62.
TEST_F(PatchEditorTest, NameListLayout) {
  FillBank();
  SetName(7, "ABCDEFGHIJ");
  PatchBank.names[8] = {'A', 'B', '\0', 'C', 'D'};  // characters after the NUL are not shown
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  // 42 differs from the 31 given to the window, so the attribute check passes only if the list
  // prints in the attribute current at the call.
  ui::SetTextAttribute(42);
  BankNameList();
  EXPECT_EQ(Text(ScreenRow(1), ScreenColumn(2), 13), " 0)Patch 0   ");
  EXPECT_EQ(Attribute(ScreenRow(1), ScreenColumn(2)), 42);
  EXPECT_EQ(Text(ScreenRow(8), ScreenColumn(2), 13), " 7)ABCDEFGHIJ");
  EXPECT_EQ(Text(ScreenRow(9), ScreenColumn(2), 15), " 8)AB          ");
  EXPECT_EQ(Text(ScreenRow(20), ScreenColumn(2), 13), "19)Patch 19  ");
  EXPECT_EQ(Text(ScreenRow(1), ScreenColumn(17), 13), "20)Patch 20  ");
  EXPECT_EQ(Text(ScreenRow(1), ScreenColumn(47), 13), "60)Patch 60  ");
  EXPECT_EQ(Text(ScreenRow(20), ScreenColumn(62), 13), "99)Patch 99  ");
  EXPECT_EQ(Text(ScreenRow(0), ScreenColumn(2), 13), std::string(13, ' '));
  EXPECT_EQ(Text(ScreenRow(21), ScreenColumn(2), 13), std::string(13, ' '));
}

TEST_F(PatchEditorTest, ChoosingScreenTextsAndAttributes) {
  FillBank();
  terminal.Press(key::kEsc);
  ASSERT_TRUE(Run(PatchEditor));
  const ui::ScreenImage& f = terminal.frames()[0];
  EXPECT_EQ(Text(f, 0, 24, 32), "<<< Current Patch Bank Names >>>");
  EXPECT_EQ(Attribute(f, 0, 24), 78);
  EXPECT_EQ(Text(f, 24, 8, 66), "[ F1 - Help ]  [ Enter The Patch Number You Want ]  [ Esc - Exit ]");
  EXPECT_EQ(Attribute(f, 24, 8), 78);
  // The label and its bracket take 15 characters, which puts the entry at column 30 + 15 = 45.
  EXPECT_EQ(Text(f, ScreenRow(22), ScreenColumn(30), 18), "Patch Number: [  ]");
  EXPECT_EQ(Attribute(f, ScreenRow(22), ScreenColumn(45)), 31);
  EXPECT_EQ(Text(f, ScreenRow(1), ScreenColumn(2), 13), " 0)Patch 0   ");
  EXPECT_EQ(Attribute(f, ScreenRow(1), ScreenColumn(2)), 31);
  EXPECT_TRUE(f.cursor_visible);
  EXPECT_EQ(f.cursor_row, ScreenRow(22));
  EXPECT_EQ(f.cursor_column, ScreenColumn(45));
}

struct EntryCase {
  const char* typed;
  int patch;
};

// The leading number counts and an entry without one gives 0; the entry holds two characters, so
// "123" becomes 12.
TEST_F(PatchEditorTest, PatchNumberEntries) {
  FillBank();
  for (EntryCase c : {EntryCase{"99", 99}, EntryCase{"", 0}, EntryCase{"x", 0}, EntryCase{"7x", 7},
                      EntryCase{" 5", 5}, EntryCase{"123", 12}}) {
    // No case expects -1, so a number left over from the case before cannot pass for a result.
    CurrentPatch = -1;
    terminal.Type(c.typed);
    terminal.Press({key::kEnter, key::kEsc});
    ASSERT_TRUE(Run(PatchEditor)) << c.typed;
    EXPECT_EQ(CurrentPatch, c.patch) << c.typed;
    // The form took over.
    EXPECT_EQ(Text(terminal.frames().back(), 0, 19, 42), "<<< Prophet 600 Patch Parameter Screen >>>")
        << c.typed;
  }
}

// Six keys give six frames, each showing the screen before its key takes effect: frame 2 has "-1"
// awaiting Enter, frame 3 the error box, frame 4 the emptied entry and frame 5 the "4" awaiting
// Esc.
TEST_F(PatchEditorTest, RejectedNumberAsksAgainThenEscRestoresTheScreen) {
  FillBank();
  ui::PrintAt(3, 3, 7, "menu");
  const ui::ScreenImage before = Screen();
  terminal.Type("-1");
  terminal.Press({key::kEnter, key::kEnter});
  terminal.Type("4");
  terminal.Press(key::kEsc);
  ASSERT_TRUE(Run(PatchEditor));
  const auto& frames = terminal.frames();
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(Text(frames[2], ScreenRow(22), ScreenColumn(45), 2), "-1");
  EXPECT_EQ(Attribute(frames[2], ScreenRow(22), ScreenColumn(45)), 79);
  bool shown = false;
  for (int row = 0; row < 25; ++row)
    if (Text(frames[3], row, 0, 80).find("Incorrect Patch Number! Try Again...") != std::string::npos)
      shown = true;
  EXPECT_TRUE(shown);
  // Asked again at the same place, on clean positions.
  EXPECT_EQ(Text(frames[4], ScreenRow(22), ScreenColumn(45), 2), "  ");
  EXPECT_EQ(frames[4].cursor_column, ScreenColumn(45));
  EXPECT_EQ(Text(frames[5], ScreenRow(22), ScreenColumn(45), 2), "4 ");
  EXPECT_EQ(Screen().cells, before.cells);
  // Neither the refused -1 nor the 4 abandoned with Esc becomes the current patch.
  EXPECT_EQ(CurrentPatch, 0);
}

}  // namespace
