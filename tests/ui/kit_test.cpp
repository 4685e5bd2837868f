// The text-window kit on the headless terminal: windows, output, keys, prompts, the error box.
#include <gtest/gtest.h>

#include "support/headless_fixture.h"
#include "support/manual_clock.h"
#include "system/clock.h"
#include "ui/list_movement.h"
#include "ui/menu.h"

namespace {

using KitTest = HeadlessTest;

TEST_F(KitTest, WindowDrawsBorderAndBlankInsideAndCloseRestores) {
  ui::PrintAt(3, 3, 7, "under");
  ui::ScreenImage before = Screen();
  ASSERT_NE(ui::OpenWindow(2, 2, 6, 20, ui::kBorderDoubleSides, 27, 31), 0);
  EXPECT_EQ(Screen().cells[2][2].character, 0xD6);
  EXPECT_EQ(Screen().cells[2][3].character, 0xC4);
  EXPECT_EQ(Screen().cells[3][2].character, 0xBA);
  EXPECT_EQ(Screen().cells[6][20].character, 0xBD);
  EXPECT_EQ(Attribute(2, 2), 27);
  EXPECT_EQ(Text(3, 3, 5), "     ");
  EXPECT_EQ(Attribute(3, 3), 31);
  ui::CloseWindow();
  EXPECT_EQ(Screen(), before);
}

TEST_F(KitTest, BorderTypesUseTheirLineCharacters) {
  struct Case {
    int type;
    unsigned char top_left, top, side;
  };
  for (Case c : {Case{0, 0xDA, 0xC4, 0xB3}, Case{1, 0xC9, 0xCD, 0xBA}, Case{2, 0xD6, 0xC4, 0xBA},
                 Case{3, 0xD5, 0xCD, 0xB3}, Case{4, 0xDC, 0xDC, 0xDB}}) {
    ui::OpenWindow(0, 0, 4, 9, c.type, 7, 7);
    EXPECT_EQ(Screen().cells[0][0].character, c.top_left) << c.type;
    EXPECT_EQ(Screen().cells[0][1].character, c.top) << c.type;
    EXPECT_EQ(Screen().cells[1][0].character, c.side) << c.type;
    ui::CloseWindow();
  }
  ui::OpenWindow(0, 0, 4, 9, ui::kBorderNone, 7, 42);
  ui::PrintAt(0, 0, 42, "x");
  EXPECT_EQ(Text(0, 0, 1), "x");  // no border: the inside starts at the corner
}

TEST_F(KitTest, TitlesAndBorderText) {
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  ui::TitleWindow("<<< Title >>>", ui::kTitleCentre, 78);
  EXPECT_EQ(Text(0, 33, 13), "<<< Title >>>");
  EXPECT_EQ(Attribute(0, 33), 78);
  ui::TitleWindow("L", ui::kTitleLeft, 78);
  EXPECT_EQ(Text(0, 1, 1), "L");
  EXPECT_EQ(Text(0, 33, 3), "\xC4\xC4\xC4");  // a new title draws the border again
  ui::TitleWindow("R", ui::kTitleRight, 78);
  EXPECT_EQ(Text(0, 78, 1), "R");
  ui::PrintOnBorder("[ keys ]", ui::kBorderBottom, 17, 78);
  EXPECT_EQ(Text(24, 17, 8), "[ keys ]");
}

TEST_F(KitTest, PrintingInsideTheActiveWindow) {
  ui::OpenWindow(5, 10, 9, 19, ui::kBorderSingle, 7, 31);  // inside: 3 rows of 8
  ui::PrintAt(0, 5, 79, "abcdef");
  EXPECT_EQ(Text(6, 16, 4), "abc\xB3");  // cut at the right edge, the border untouched
  ui::PrintCentred(1, 31, "xy");
  EXPECT_EQ(Text(7, 14, 2), "xy");
  ui::MoveCursor(2, 0);
  ui::PrintAtCursor("12\n3");
  EXPECT_EQ(Text(7, 11, 2), "12");  // a line feed at the last row scrolls
  EXPECT_EQ(Text(8, 11, 1), "3");
  ui::MoveCursor(0, 0);
  ui::PrintCount("ab\0zz", 5);
  EXPECT_EQ(Text(6, 11, 5), "ab   ");
  ui::PrintAtCursor("\a");
  EXPECT_EQ(terminal.beeps(), 1);
  ui::MoveCursor(1, 2);
  ui::ClearToEndOfLine();
  EXPECT_EQ(Text(7, 11, 8), "12      ");
}

TEST_F(KitTest, SaveAndRestoreScreenPutBackCellsAndCursor) {
  ui::PrintAt(1, 1, 14, "before");
  ui::MoveCursor(4, 7);
  ui::HideCursor();
  ui::ScreenImage before = Screen();
  auto saved = ui::SaveScreen();
  ui::OpenWindow(0, 0, 24, 79, 2, 27, 31);
  ui::ShowCursor();
  ui::MoveCursor(10, 10);
  ui::PrintAt(1, 1, 79, "after");
  ui::CloseWindow();
  ui::RestoreScreen(std::move(saved));
  EXPECT_EQ(Screen(), before);
}

TEST_F(KitTest, ReadStringEditsAndEnds) {
  struct Case {
    std::vector<int> keys;
    int max;
    bool escape_allowed;
    int result;
    std::string text;
  };
  const int bs = key::kBackspace, enter = key::kEnter, esc = key::kEsc;
  auto k = [](char c) { return key::ForCharacter(static_cast<unsigned char>(c)); };
  std::vector<Case> cases = {
      {{k('4'), k('2'), enter}, 2, true, 0, "42"},
      {{k('1'), k('2'), k('3'), enter}, 2, true, 0, "12"},  // a third character is not taken
      {{k('1'), bs, k('7'), enter}, 2, true, 0, "7"},
      {{bs, enter}, 2, true, 0, ""},
      {{k('9'), esc}, 2, true, 1, ""},
      {{k('9'), esc, enter}, 2, false, 0, "9"},  // Esc not allowed: ignored
      {{key::kF5, k('x'), enter}, 4, true, 0, "x"},
  };
  for (const Case& c : cases) {
    ui::InitialiseVideo(terminal);
    ui::AllowEscape(c.escape_allowed);
    for (int code : c.keys) terminal.Press(code);
    char buffer[8];
    ui::MoveCursor(3, 3);
    EXPECT_EQ(ui::ReadString(buffer, c.max), c.result);
    EXPECT_EQ(std::string(buffer), c.text);
    if (c.result == 0) {
      EXPECT_EQ(Text(3, 3, static_cast<int>(c.text.size())), c.text);
    }
  }
}

TEST_F(KitTest, BackspaceInStringEntryPutsBackWhatThePositionShowed) {
  ui::PrintAt(3, 2, 78, "[    ]");
  ui::SetTextAttribute(79);
  ui::MoveCursor(3, 3);
  terminal.Press({key::ForCharacter('a'), key::ForCharacter('b'), key::kBackspace, key::kEnter});
  char buffer[5];
  EXPECT_EQ(ui::ReadString(buffer, 4), 0);
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(Text(3, 2, 6), "[a   ]");
  EXPECT_EQ(Attribute(3, 3), 79);
  EXPECT_EQ(Attribute(3, 4), 78);
  EXPECT_EQ(ui::CursorColumn(), 4);
}

TEST_F(KitTest, YesNoPromptEchoesAndHonoursDefaultAndEsc) {
  struct Case {
    int key;
    int default_answer;
    bool escape_allowed;
    int result;
    const char* echo;
  };
  auto k = [](char c) { return key::ForCharacter(static_cast<unsigned char>(c)); };
  for (Case c : {Case{k('y'), 'N', true, 'Y', "Yes"}, Case{k('N'), 'Y', true, 'N', "No "},
                 Case{key::kEnter, 'Y', true, 'Y', "Yes"}, Case{key::kEnter, 'N', true, 'N', "No "},
                 Case{key::kEsc, 'Y', true, 0, "   "}}) {
    ui::InitialiseVideo(terminal);
    ui::AllowEscape(c.escape_allowed);
    terminal.Press({k('x'), c.key});  // other keys are not answers
    ui::MoveCursor(2, 2);
    EXPECT_EQ(ui::AskYesNo(c.default_answer), c.result);
    EXPECT_EQ(Text(2, 2, 3), c.echo);
  }
}

TEST_F(KitTest, ErrorBoxBelowTheCursorAndBackAfterAKey) {
  ui::OpenWindow(0, 0, 24, 79, 2, 27, 31);
  ui::MoveCursor(9, 21);
  ui::ScreenImage before = Screen();
  terminal.TypeAhead(key::ForCharacter('z'));  // typed before the box: thrown away
  terminal.Press(key::kEnter);
  ui::ShowErrorBox("Message");
  ASSERT_EQ(terminal.frames().size(), 1u);
  const ui::ScreenImage& box = terminal.frames()[0];
  // Cursor at screen (10, 22): the box's top row is two rows lower, 11 columns wide.
  EXPECT_EQ(box.cells[12][22].character, 0xDA);
  EXPECT_EQ(box.cells[14][32].character, 0xD9);
  EXPECT_EQ(Text(box, 12, 23, 9), "[ Error ]");
  EXPECT_EQ(Attribute(box, 12, 23), 79);
  EXPECT_EQ(Text(box, 13, 24, 7), "Message");
  EXPECT_EQ(Attribute(box, 13, 24), 78);
  EXPECT_EQ(Attribute(box, 13, 23), 79);
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(terminal.PendingKeys(), 0);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ui::CursorRow(), 9);
  EXPECT_EQ(ui::CursorColumn(), 21);
}

TEST_F(KitTest, ErrorBoxNearTheBottomAndRightEdges) {
  ui::MoveCursor(22, 70);  // below screen row 20, near the right edge
  terminal.Press(key::kEnter);
  ui::ShowErrorBox("Incorrect Patch Number! Try Again...");  // 36 characters: a 40-column box
  const ui::ScreenImage& box = terminal.frames()[0];
  EXPECT_EQ(box.cells[18][40].character, 0xDA);  // 4 rows above, moved left to end at column 79
  EXPECT_EQ(box.cells[20][79].character, 0xD9);
  EXPECT_EQ(Text(box, 19, 42, 36), "Incorrect Patch Number! Try Again...");
}

TEST_F(KitTest, WaitKeyDiscardsWhatWasTypedBefore) {
  terminal.TypeAhead(key::ForCharacter('a'));
  terminal.Press(key::ForCharacter('b'));
  EXPECT_EQ(ui::WaitKey(), 'b');
}

// A program keeps the standard screen whatever the display's size, unless it follows the display;
// then a key wait with a prompt open is told of a new size once, as key::kResize, and the new size
// waits for the key wait with no prompt open, and never goes under 25 x 80.
TEST_F(KitTest, TheScreenFollowsTheDisplayOnlyWhenAskedAndOnlyWhereTheProgramWaits) {
  const int a = key::ForCharacter('a'), b = key::ForCharacter('b');
  terminal.SetDisplaySize({40, 120});
  terminal.PressResize({50, 132});
  terminal.Press(a);
  EXPECT_EQ(ui::ReadKeyOrNewSize(), a);  // a resize means nothing to a program that does not follow
  EXPECT_EQ(ui::CurrentScreen().size(), (ui::ScreenSize{25, 80}));

  ui::FollowDisplaySize();
  EXPECT_EQ(ui::CurrentScreen().size(), (ui::ScreenSize{50, 132}));
  EXPECT_EQ(ui::WindowRows(), 50);
  ui::OpenWindow(10, 10, 20, 60, ui::kBorderSingle, 7, 7);
  ui::PrintAt(0, 0, 7, "kept");
  terminal.PressResize({30, 100});
  terminal.Press(a);
  EXPECT_EQ(ui::ReadKey(), key::kResize);  // a prompt's wait is told once, for it to close
  EXPECT_EQ(ui::CurrentScreen().size(), (ui::ScreenSize{50, 132}));
  EXPECT_EQ(Text(11, 11, 4), "kept");
  EXPECT_EQ(ui::ReadKey(), a);
  EXPECT_EQ(terminal.last_frame().size(), (ui::ScreenSize{50, 132}));

  terminal.PressResize({20, 60});
  terminal.Press(b);
  EXPECT_EQ(ui::ReadKeyOrNewSize(), key::kResize);  // the one waiting since the prompt
  EXPECT_EQ(ui::CurrentScreen().size(), (ui::ScreenSize{30, 100}));
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(Text(11, 11, 4), "    ");
  EXPECT_EQ(ui::ReadKeyOrNewSize(), key::kResize);
  EXPECT_EQ(ui::CurrentScreen().size(), (ui::ScreenSize{25, 80}));  // too small a display
  EXPECT_EQ(ui::ReadKeyOrNewSize(), b);
  EXPECT_EQ(terminal.last_frame().size(), (ui::ScreenSize{25, 80}));
}

// In a program that follows the display, a prompt open over the old screen ends at a new size as
// at Esc, whether Esc is allowed or not.
TEST_F(KitTest, APromptEndsAtANewSizeInAProgramThatFollowsTheDisplay) {
  ui::FollowDisplaySize();
  char buffer[8];
  terminal.Type("ab");
  terminal.PressResize({30, 100});
  EXPECT_EQ(ui::ReadString(buffer, 7), 1);
  EXPECT_STREQ(buffer, "");
  terminal.PressResize({40, 120});
  EXPECT_EQ(ui::AskYesNo('Y'), 0);
  EXPECT_EQ(ui::ReadKeyOrNewSize(), key::kResize);
  EXPECT_EQ(ui::CurrentScreen().size(), (ui::ScreenSize{40, 120}));
}

int help_calls = 0;
void CountHelp() {
  ++help_calls;
  ui::ReadKey();  // a key wait inside help does not start help again
}

TEST_F(KitTest, HelpKeyRunsTheHandlerOnceAndTheWaitGoesOn) {
  help_calls = 0;
  ui::SetHelpHandler(CountHelp, key::kF1);
  terminal.Press({key::kF1, key::kF1, key::ForCharacter('a'), key::ForCharacter('q')});
  EXPECT_EQ(ui::ReadKey(), key::ForCharacter('q'));
  EXPECT_EQ(help_calls, 1);
}

TEST_F(KitTest, TextFieldHelpers) {
  char field[8];
  ui::NumberToField(7, field, 3);
  EXPECT_STREQ(field, "  7");
  ui::NumberToField(42, field, 3);
  EXPECT_STREQ(field, " 42");
  struct Case {
    const char* text;
    int value;
  };
  for (Case c : {Case{" 7", 7}, Case{"-1", -1}, Case{"7x", 7}, Case{"ab", 0}, Case{"", 0},
                 Case{"\t+5", 5}}) {
    EXPECT_EQ(ui::NumberFromField(c.text), c.value) << c.text;
  }
  EXPECT_TRUE(ui::FieldIsBlank(""));
  EXPECT_TRUE(ui::FieldIsBlank(" \t "));
  EXPECT_FALSE(ui::FieldIsBlank("  a"));
}

}  // namespace

namespace {

TEST_F(KitTest, ProgressWithoutKeyWaitsReachesTheTerminalAtMostOncePerFrame) {
  ManualClock clock;  // moves only when the test moves it
  clock.now = 1'000'000'000;
  sys::InstallClock(&clock);
  struct Uninstall {
    ~Uninstall() { sys::InstallClock(nullptr); }
  } uninstall;
  ui::Refresh();
  const int presents = terminal.presents();
  for (int i = 0; i < 50; ++i) ui::PrintAt(1, 1, 31, "progress");
  EXPECT_EQ(terminal.presents(), presents);  // the clock stood still: no frame is due yet
  clock.now += 16'000;
  ui::PrintAt(1, 1, 31, "progress");
  EXPECT_EQ(terminal.presents(), presents + 1);
  ui::PrintAt(1, 1, 31, "progress");
  EXPECT_EQ(terminal.presents(), presents + 1);
}

TEST(ListMovement, MenusWrapRoundAndPickersStopAtTheirEnds) {
  struct Case {
    int index, count, key;
    ui::ListEnds ends;
    int expected;
  };
  using ui::ListEnds;
  for (Case c : {Case{0, 10, key::kUp, ListEnds::kWrap, 9}, Case{9, 10, key::kDown, ListEnds::kWrap, 0},
                 Case{0, 10, key::kUp, ListEnds::kStop, 0}, Case{9, 10, key::kDown, ListEnds::kStop, 9},
                 Case{4, 10, key::kUp, ListEnds::kStop, 3}, Case{4, 10, key::kDown, ListEnds::kWrap, 5},
                 Case{4, 10, key::kHome, ListEnds::kWrap, 0}, Case{4, 10, key::kEnd, ListEnds::kStop, 9},
                 Case{4, 10, key::kEnter, ListEnds::kWrap, 4}, Case{0, 0, key::kDown, ListEnds::kWrap, 0}})
    EXPECT_EQ(ui::MoveInList(c.index, c.count, c.key, c.ends), c.expected)
        << c.index << " of " << c.count << " key " << std::hex << c.key;
}

}  // namespace
