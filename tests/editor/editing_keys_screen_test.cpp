// The editing keys page: its twenty lines, its frame, and the way back.
#include "editor/editing_keys_screen.h"

#include <gtest/gtest.h>

#include "support/headless_fixture.h"

namespace {

using EditingKeysScreenTest = HeadlessTest;

// Runs the page once for each of three keys, Esc, Enter and a plain letter, to show that any of
// them closes it. Each round checks the page from the recorded frames, then the live screen after
// the return.
TEST_F(EditingKeysScreenTest, TwentyLinesInRowsOneToTwentyThenTheScreenComesBack) {
  // Each line is 76 characters wide, two short of the 78 columns inside the frame.
  const char* lines[20] = {
      "                               Cursor Movement                              ",
      "                               ---------------                              ",
      "                   Ctrl-LeftArrow  - word left                              ",
      "                   Ctrl-RightArrow - word right                             ",
      "                   Home            - beginning of field                     ",
      "                   End             - end of line/field                      ",
      "                   Ctrl-Home       - beginning of first field               ",
      "                   Ctrl-End        - end of last field                      ",
      "                   Tab             - next field                             ",
      "                   Shift-Tab       - previous field                         ",
      "                                                                            ",
      "         Inserting and Deleting                   Other Editing Keys        ",
      "         ----------------------                   ------------------        ",
      " Ins             - toggle insert mode     Enter      - process current field",
      " Del             - delete character       Ctrl-Enter - process all fields   ",
      " BackSpace       - delete character left  Ctrl-R     - restore field        ",
      " Ctrl-BackSpace  - delete word left       Esc        - abort data entry     ",
      " Ctrl-T          - delete word right                                        ",
      " Ctrl-U          - delete to end of field                                   ",
      " Ctrl-Y          - delete to end of form                                    ",
  };
  for (int k : {key::kEsc, key::kEnter, key::ForCharacter('z')}) {
    // Puts something on the screen, so that a page which merely cleared it on the way out would
    // fail the comparison with `before`.
    ui::PrintAt(5, 5, 7, "form");
    const ui::ScreenImage before = Screen();
    // Set to true so that the check for false at the end proves a change made by the run.
    ui::AllowEscape(true);
    // If this key were kept, it would close the page itself and leave `k` pending, which the last
    // check would catch.
    terminal.TypeAhead(key::ForCharacter('x'));  // typed before the page: thrown away
    terminal.Press(k);
    ASSERT_TRUE(Run(EditingKeysScreen));
    // The last recorded frame still shows the page, while Screen() already gives what came back
    // after it.
    const ui::ScreenImage& page = terminal.frames().back();
    EXPECT_EQ(Text(page, 0, 22, 35), "<<< Editing Keys For Data Entry >>>");
    EXPECT_EQ(Attribute(page, 0, 22), 78);
    EXPECT_EQ(Text(page, 24, 29, 23), "[ Hit Any Key To Exit ]");
    EXPECT_EQ(Attribute(page, 24, 29), 78);
    EXPECT_EQ(page.cells[0][0].character, 0xD6);
    EXPECT_FALSE(page.cursor_visible);
    EXPECT_EQ(Text(page, 1, 1, 78), std::string(78, ' '));
    for (int i = 0; i < 20; ++i) {
      // Checks the table above, not the page: a mistyped line stops the test here instead of
      // showing up as a wrong screen.
      ASSERT_EQ(std::string(lines[i]).size(), 76u);
      EXPECT_EQ(Text(page, 2 + i, 1, 78), std::string(lines[i]) + "  ") << i;
      EXPECT_EQ(Attribute(page, 2 + i, 1), 31);
    }
    EXPECT_EQ(Text(page, 22, 1, 78), std::string(78, ' '));
    EXPECT_EQ(Text(page, 23, 1, 78), std::string(78, ' '));
    EXPECT_EQ(Screen().cells, before.cells);
    EXPECT_FALSE(ui::EscapeAllowed());
    EXPECT_EQ(terminal.PendingKeys(), 0);
  }
}

}  // namespace
