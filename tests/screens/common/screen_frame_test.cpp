// The common screen frame and exit, the canned messages and the patch-number check.
#include <gtest/gtest.h>

#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "support/headless_fixture.h"

namespace {

using ScreenFrameTest = HeadlessTest;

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

TEST(MessageTable, EveryTextIs34Characters) {
  for (int code = 1; code <= 7; ++code) {
    ASSERT_NE(MessageText(code), nullptr) << code;
    EXPECT_EQ(std::string(MessageText(code)).size(), 34u) << code;
  }
  EXPECT_EQ(MessageText(0), nullptr);
  EXPECT_EQ(MessageText(8), nullptr);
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
