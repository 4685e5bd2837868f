// Start-up, the main menu and the quit screen on the headless terminal.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "midi/pacing_delay.h"
#include "support/headless_fixture.h"

namespace {

class StartupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    StartUp(terminal, 500);
  }
  // Runs the main menu as the program does, until it quits or the keys run out.
  int RunProgram() {
    try {
      for (;;) MainMenu();
    } catch (const ProgramEnded& ended) {
      return ended.status;
    } catch (const ui::KeysExhausted&) {
    }
    return -1;
  }
};

TEST_F(StartupTest, StartScreen) {
  // Background: rows 0-23 blank in attribute 42.
  EXPECT_EQ(Text(10, 0, 5), "     ");
  EXPECT_EQ(Attribute(0, 0), 42);
  EXPECT_EQ(Attribute(23, 79), 42);
  // Status line.
  EXPECT_EQ(Text(24, 1, 9), "[F1]=Help");
  EXPECT_EQ(Text(24, 29, 22), "Select Tulvex Function");
  EXPECT_EQ(Text(24, 67, 12), "Version  1.0");
  EXPECT_EQ(Attribute(24, 0), 79);
  // Welcome window: single border in 78, text in 31, shadow of attribute 8.
  EXPECT_EQ(Screen().cells[1][12].character, 0xDA);
  EXPECT_EQ(Attribute(1, 12), 78);
  EXPECT_EQ(Text(2, 17, 45), "Welcome To The Prophet 600 Editor / Librarian");
  EXPECT_EQ(Attribute(2, 17), 31);
  EXPECT_EQ(Attribute(6, 14), 8);
  EXPECT_EQ(Attribute(2, 68), 8);
  EXPECT_EQ(Attribute(6, 13), 42);
  EXPECT_FALSE(Screen().cursor_visible);
}

TEST_F(StartupTest, MainMenuWindowItemsAndBar) {
  terminal.Press(key::kDown);
  RunProgram();
  const ui::ScreenImage& menu = terminal.frames()[0];
  EXPECT_EQ(menu.cells[8][29].character, 0xD5);  // single sides, double top
  EXPECT_EQ(Attribute(menu, 8, 29), 78);
  const char* items[] = {"Receive ", "Upload  ", "Save    ", "Load    ", "Move    ",
                         "Edit    ", "Print   ", "Charts  ", "Info    ", "Quit    "};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Text(menu, 9 + i + 1, 35, 8), items[i]);
  // The bar: 10 columns from column 4 of the window, on the first item.
  EXPECT_EQ(Attribute(menu, 10, 34), 52);
  EXPECT_EQ(Attribute(menu, 10, 43), 52);
  EXPECT_EQ(Attribute(menu, 10, 44), 31);
  // Other items in 15 with the hot character in 14.
  EXPECT_EQ(Attribute(menu, 11, 35), 14);
  EXPECT_EQ(Attribute(menu, 11, 36), 15);
  EXPECT_EQ(Attribute(menu, 22, 31), 8);  // shadow below
  EXPECT_EQ(Attribute(terminal.last_frame(), 11, 34), 52);  // Down moved the bar
  EXPECT_EQ(Attribute(terminal.last_frame(), 10, 35), 14);
}

TEST_F(StartupTest, MenuMovesHotKeysAndHelpCategory) {
  terminal.Press({key::kEnd, key::kHome, key::kUp, key::ForCharacter('i'), key::kDown});
  RunProgram();
  auto bar_row = [](const ui::ScreenImage& s) {
    for (int r = 10; r < 20; ++r)
      if (s.cells[r][34].attribute == 52) return r - 9;
    return 0;
  };
  const auto& f = terminal.frames();
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(bar_row(f[0]), 1);
  EXPECT_EQ(bar_row(f[1]), 10);  // End
  EXPECT_EQ(bar_row(f[2]), 1);   // Home
  EXPECT_EQ(bar_row(f[3]), 10);  // Up from the first wraps to the last
  EXPECT_EQ(bar_row(f[4]), 9);   // 'i' ran Info; the bar stays on it
  EXPECT_EQ(bar_row(terminal.last_frame()), 10);
  EXPECT_EQ(ui::HelpCategory(), 49);
}

TEST_F(StartupTest, EscThenNoReturnsToTheMenuOnTheFirstItem) {
  terminal.Press({key::kDown, key::kDown, key::kEsc, key::ForCharacter('n'), key::kEsc});
  EXPECT_EQ(RunProgram(), -1);
  const auto& f = terminal.frames();
  ASSERT_EQ(f.size(), 5u);
  // The quit screen.
  EXPECT_EQ(Text(f[3], 0, 21, 38), "<<< Quit Tulvex Editor / Librarian >>>");
  EXPECT_EQ(Attribute(f[3], 0, 21), 78);
  EXPECT_EQ(Text(f[3], 24, 17, 47), "[ F1 - Help ]  [ Y - Quit ]  [ N / ESC - Exit ]");
  EXPECT_EQ(Text(f[3], 12, 26, 25), "Quit The Program? [Y,n]: ");
  EXPECT_EQ(f[3].cursor_row, 12);
  EXPECT_EQ(f[3].cursor_column, 51);
  // After N: the menu anew with the bar on Receive, and Esc works again (the quit screen).
  EXPECT_EQ(Attribute(f[4], 10, 34), 52);
  EXPECT_EQ(Text(terminal.last_frame(), 0, 21, 38), "<<< Quit Tulvex Editor / Librarian >>>");
}

TEST_F(StartupTest, QuitAnswers) {
  struct Case {
    int answer;
    int status;
  };
  for (Case c : {Case{key::ForCharacter('Y'), 0}, Case{key::kEnter, 0},
                 Case{key::ForCharacter('y'), 0}, Case{key::kEsc, -1}}) {
    ui::HeadlessTerminal fresh;
    terminal = fresh;
    StartUp(terminal, 500);
    terminal.Press({key::kEsc, c.answer});
    EXPECT_EQ(RunProgram(), c.status);
    EXPECT_EQ(terminal.shut_down(), c.status == 0);
    if (c.status == 0) {
      EXPECT_EQ(terminal.farewell(), "Thank You For Using The Tulvex Editor / Librarian!");
      EXPECT_EQ(ui::WindowCount(), 0);
      EXPECT_TRUE(Screen().cursor_visible);
    }
  }
}

TEST_F(StartupTest, QuitFromTheMenuEntry) {
  terminal.Press({key::ForCharacter('q'), key::ForCharacter('y')});
  EXPECT_EQ(RunProgram(), 0);
}

TEST(PacingDelay, ParsedLikeTheCommandLineWants) {
  struct Case {
    const char* argument;
    int delay;
  };
  for (Case c : {Case{nullptr, 500}, Case{"0", 500}, Case{"-5", 500}, Case{"abc", 500},
                 Case{"1", 1}, Case{"750", 750}, Case{"200x", 200}, Case{" 42", 42},
                 Case{"32767", 32767}, Case{"40000", 32767}, Case{"99999999999", 32767},
                 Case{"2147483648", 32767}, Case{"4294967296", 32767}}) {
    EXPECT_EQ(ParsePacingDelay(c.argument), c.delay) << (c.argument ? c.argument : "(none)");
  }
}

TEST(CommandLineOptions, OptionsAndExits) {
  auto parse = [](std::vector<const char*> args, CommandLine& line, std::string& out,
                  std::string& err) {
    std::vector<char*> argv = {const_cast<char*>("tulvex")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    std::ostringstream o, e;
    int status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, o, e);
    out = o.str();
    err = e.str();
    return status;
  };
  CommandLine line;
  std::string out, err;
  EXPECT_EQ(parse({"--midi", "sim", "--printer=out.prn", "750", "9"}, line, out, err), -1);
  EXPECT_EQ(line.midi_device, "sim");
  EXPECT_EQ(line.printer, "out.prn");
  EXPECT_EQ(line.pacing_delay, 750);
  EXPECT_EQ(parse({"-5"}, line, out, err), -1);
  EXPECT_EQ(line.pacing_delay, 500);
  EXPECT_EQ(parse({"--version"}, line, out, err), 0);
  EXPECT_EQ(out, "tulvex 1.0\n");
  EXPECT_EQ(parse({"--help"}, line, out, err), 0);
  EXPECT_NE(out.find("Usage: tulvex"), std::string::npos);
  EXPECT_EQ(parse({"--bogus"}, line, out, err), 2);
  EXPECT_EQ(err, "tulvex: unknown option '--bogus'\nTry 'tulvex --help' for more information.\n");
  EXPECT_EQ(parse({"--midi"}, line, out, err), 2);
}

TEST(CommandLineOptions, AuditionChannelOneToSixteen) {
  struct Case {
    std::vector<const char*> args;
    int status, channel;
  };
  const Case cases[] = {
      {{}, -1, 1},
      {{"--channel", "1"}, -1, 1},
      {{"--channel", "16"}, -1, 16},
      {{"--channel=10", "300"}, -1, 10},
      {{"--channel", "0"}, 2, 0},
      {{"--channel", "17"}, 2, 0},
      {{"--channel", "-3"}, 2, 0},
      {{"--channel", "x"}, 2, 0},
      {{"--channel=", "5"}, 2, 0},
      {{"--channel"}, 2, 0},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("tulvex")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    CommandLine line;
    std::ostringstream out, err;
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, out, err), c.status)
        << shown;
    if (c.status == -1) {
      EXPECT_EQ(line.channel, c.channel) << shown;
    } else {
      EXPECT_NE(err.str().find("Try 'tulvex --help' for more information."), std::string::npos) << shown;
    }
  }
}

}  // namespace
