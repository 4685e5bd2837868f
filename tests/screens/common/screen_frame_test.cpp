// The common screen frame and exit, the canned messages and the patch-number check.
#include <gtest/gtest.h>

#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "screens/common/messages_fixture.h"
#include "support/headless_fixture.h"

namespace {

using ScreenFrameTest = HeadlessTest;

// The program's text of a message given by its number, and its box.
const char* ProgramText(int code) { return MessageText(code); }
void ShowByNumber(int code) { ShowMessage(code); }

TEST_F(ScreenFrameTest, LeaveScreenRestoresExactlyAndWaitsForAFreshKey) {
  ui::OpenWindow(1, 12, 5, 67, 0, 78, 31);
  ui::PrintAt(0, 0, 31, "underneath");
  ui::ScreenImage before = Screen();
  auto saved = OpenScreenFrame("<<< Test >>>", 17, "[ keys ]");
  EXPECT_TRUE(ui::EscapeAllowed());
  ui::ShowCursor();
  ui::PrintAt(5, 5, 79, "work");
  terminal.TypeAhead(key::ForCharacter('a'));  // typed before the prompt: does not count
  terminal.Press(key::kEnter);
  LeaveScreen(std::move(saved), 1);
  ASSERT_EQ(terminal.frames().size(), 1u);
  EXPECT_EQ(Text(terminal.frames()[0], 23, 28, 26), "Hit Any Key To Continue...");
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(ui::EscapeAllowed());
  EXPECT_EQ(ui::WindowCount(), 1);
}

TEST_F(ScreenFrameTest, LeaveScreenWithoutWaitAndAfterAFailedSave) {
  auto saved = OpenScreenFrame("<<< Test >>>", 17, "[ keys ]");
  LeaveScreen(std::move(saved), 0);
  EXPECT_TRUE(terminal.frames().empty());
  ui::PrintAt(0, 0, 7, "x");
  ui::ScreenImage before = Screen();
  ui::OpenWindow(0, 0, 24, 79, 2, 27, 31);
  LeaveScreen(nullptr, 0);  // nothing saved: closing the window is all
  EXPECT_EQ(Screen().cells, before.cells);
}

TEST_F(ScreenFrameTest, ShowMessageBoxUnderRowNine) {
  auto saved = OpenScreenFrame("<<< Test >>>", 17, "[ keys ]");
  ui::ScreenImage before = Screen();
  terminal.Press(key::kEnter);
  ShowMessage(kMessageEmptyDataSet);
  const ui::ScreenImage& box = terminal.frames()[0];
  EXPECT_EQ(Text(box, 12, 22 + (38 - 9) / 2, 9), "[ Error ]");
  EXPECT_EQ(Text(box, 13, 24, 34), "  Empty Data Set!  Load Data ...  ");
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(Screen().cells, before.cells);
  for (int code : {0, 9}) {
    ShowMessage(code);
    EXPECT_EQ(ui::CursorRow(), 9);
    EXPECT_EQ(ui::CursorColumn(), 21);
  }
  EXPECT_EQ(terminal.frames().size(), 1u);
  LeaveScreen(std::move(saved), 0);
}

// Every code's text in full, blanks included, and nothing for a code outside the table.
TEST(MessageTable, EveryTextAsTyped) {
  ASSERT_EQ(TypedMessages().size(), 7u);
  for (const auto& [code, text] : TypedMessages()) {
    SCOPED_TRACE(code);
    EXPECT_EQ(text.size(), 34u);  // the fixture itself
    ASSERT_NE(ProgramText(code), nullptr);
    EXPECT_EQ(ProgramText(code), text);
  }
  EXPECT_EQ(ProgramText(0), nullptr);
  EXPECT_EQ(ProgramText(8), nullptr);
}

// The box shows each text whole: the blanks on both sides are part of it.
TEST_F(ScreenFrameTest, ShowMessageShowsEveryTextWhole) {
  for (const auto& [code, text] : TypedMessages()) {
    SCOPED_TRACE(code);
    terminal = ui::HeadlessTerminal();
    ui::InitialiseVideo(terminal);
    auto saved = OpenScreenFrame("<<< Test >>>", 17, "[ keys ]");
    terminal.Press(key::kEnter);
    ShowByNumber(code);
    ASSERT_EQ(terminal.frames().size(), 1u);
    EXPECT_EQ(Text(terminal.frames()[0], 13, 22, 38), "\xB3 " + text + " \xB3");
    LeaveScreen(std::move(saved), 0);
  }
}

TEST_F(ScreenFrameTest, CheckPatchNumber) {
  EXPECT_EQ(CheckPatchNumber(0), 0);
  EXPECT_EQ(CheckPatchNumber(99), 99);
  EXPECT_TRUE(terminal.frames().empty());
  for (int bad : {100, -1, 250}) {
    terminal.Press(key::kEnter);
    EXPECT_EQ(CheckPatchNumber(bad), 100);
  }
  ASSERT_EQ(terminal.frames().size(), 3u);
  EXPECT_EQ(Text(terminal.frames()[0], 3, 2, 36), "Incorrect Patch Number! Try Again...");
}

}  // namespace
