// The editing keys page: its twenty lines, its frame, and the way back.
#include "screens/editor/editing_keys_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture_file.h"
#include "support/headless_fixture.h"

namespace {

using EditingKeysScreenTest = HeadlessTest;

// Opens the editing keys page three times, each time leaving it with a different key, and compares
// the frame captured while it waits with lines read from a fixture. Every round first draws some
// text and saves the screen, so that the restored cells can be checked afterwards. The keys are
// queued before Run, because the page takes its input from the headless terminal.
TEST_F(EditingKeysScreenTest, TwentyLinesInRowsOneToTwentyThenTheScreenComesBack) {
  // The page as typed up by hand, one line between double quotes each.
  std::vector<std::string> lines;
  for (const std::string& line : fixture::Lines("screens/editor/fixtures/editing_keys.txt"))
    lines.push_back(fixture::QuotedText(line));
  ASSERT_EQ(lines.size(), 20u);
  for (int k : {key::kEsc, key::kEnter, key::ForCharacter('z')}) {
    ui::PrintAt(5, 5, 7, "form");
    const ui::ScreenImage before = Screen();
    // Switched on beforehand so that the check after the page proves that leaving it turns Escape
    // off.
    ui::AllowEscape(true);
    terminal.TypeAhead(key::ForCharacter('x'));  // typed before the page: thrown away
    terminal.Press(k);
    ASSERT_TRUE(Run(EditingKeysScreen));
    const ui::ScreenImage& page = terminal.frames().back();
    EXPECT_EQ(Text(page, 0, 22, 35), "<<< Editing Keys For Data Entry >>>");
    EXPECT_EQ(Attribute(page, 0, 22), 78);
    EXPECT_EQ(Text(page, 24, 29, 23), "[ Hit Any Key To Exit ]");
    EXPECT_EQ(Attribute(page, 24, 29), 78);
    EXPECT_EQ(page.cells[0][0].character, 0xD6);
    EXPECT_FALSE(page.cursor_visible);
    EXPECT_EQ(Text(page, 1, 1, 78), std::string(78, ' '));
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(lines[i].size(), 76u);
      // The 76 typed characters and 2 blanks fill the 78 columns inside the frame; line i stands
      // in screen row 2 + i, so rows 2 to 21 are used and rows 1, 22 and 23 stay blank.
      EXPECT_EQ(Text(page, 2 + i, 1, 78), lines[i] + "  ") << i;
      EXPECT_EQ(Attribute(page, 2 + i, 1), 31);
    }
    EXPECT_EQ(Text(page, 22, 1, 78), std::string(78, ' '));
    EXPECT_EQ(Text(page, 23, 1, 78), std::string(78, ' '));
    EXPECT_EQ(Screen().cells, before.cells);
    EXPECT_FALSE(ui::EscapeAllowed());
    // Nothing may be left over: the early key was discarded and the closing key was consumed, not
    // passed on to the form.
    EXPECT_EQ(terminal.PendingKeys(), 0);
  }
}

}  // namespace
