// The built program in a real terminal emulator: start screen, colours, quit, signals, size.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";

// xterm colour numbers for the PC colours the program uses.
constexpr int kBlue = 4, kRed = 1, kGreen = 2, kBrightWhite = 15, kYellow = 11, kBrightGreen = 10;

TEST(SpineEndToEnd, StartScreenInColoursThenQuitWithTheThankYouLine) {
  VtermSession session(kProgram, {"--midi", "none"});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2))
      << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("Quit", 19));
  ASSERT_TRUE(session.WaitForText("Version  1.0", 24));
  EXPECT_NE(session.Row(24).find("[F1]=Help"), std::string::npos);
  EXPECT_NE(session.Row(24).find("Version  1.0"), std::string::npos);
  // Status line: bright white on red; background: bright green on green; welcome text: 31.
  EXPECT_EQ(session.Foreground(24, 1), kBrightWhite);
  EXPECT_EQ(session.Background(24, 1), kRed);
  EXPECT_EQ(session.Background(10, 2), kGreen);
  EXPECT_EQ(session.Foreground(10, 2), kBrightGreen);
  EXPECT_EQ(session.Background(2, 20), kBlue);
  EXPECT_EQ(session.Foreground(2, 20), kBrightWhite);
  // Box lines come out as Unicode line drawing.
  EXPECT_EQ(session.Row(1).substr(12, 3), "\u250C");
  // The menu's hot characters: yellow on blue.
  EXPECT_EQ(session.Foreground(11, 35), kYellow);

  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12));
  session.Send("y");
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(session.Row(22).substr(0, 50), "Thank You For Using The Tulvex Editor / Librarian!");
  EXPECT_EQ(session.CursorRow(), 23);
  EXPECT_EQ(session.CursorColumn(), 0);
}

TEST(SpineEndToEnd, TerminalRestoredAfterSigterm) {
  VtermSession session(kProgram, {"--midi", "none"});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2));
  session.Signal(SIGTERM);
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // Leaving the alternate screen and showing the cursor again are the last things written.
  const std::string& out = session.Output();
  size_t leave = out.rfind("\x1b[?1049l");
  EXPECT_NE(leave, std::string::npos);
  EXPECT_NE(out.find("\x1b[?25h", out.rfind("\x1b[?25l")), std::string::npos);
}

TEST(SpineEndToEnd, SmallTerminalShowsANoticeUntilEnlarged) {
  VtermSession session(kProgram, {"--midi", "none"}, 20, 70);
  ASSERT_TRUE(session.WaitForText("This terminal is 70 x 20.", 0)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("at least 80 x 25", 1));
  session.Resize(30, 100);
  // The screen in the middle of the larger terminal: 2 rows down, 10 columns in.
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 4))
      << session.ScreenText();
  EXPECT_EQ(session.Row(0).find("This terminal"), std::string::npos);
}

TEST(SpineEndToEnd, TerminalWithoutColoursUsesReverseAndBold) {
  VtermSession session(kProgram, {"--midi", "none"}, 25, 80, "xterm-mono");
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2))
      << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("Version  1.0", 24));
  EXPECT_TRUE(session.Reverse(24, 1));    // bright white on red
  EXPECT_TRUE(session.Bold(24, 1));
  EXPECT_FALSE(session.Reverse(2, 20));   // bright white on blue: the normal text
  EXPECT_TRUE(session.Bold(2, 20));
  EXPECT_EQ(session.Foreground(24, 1), -1);
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12));
  session.Send(keys::kEnter);
  int status = session.WaitForExit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SpineEndToEnd, NotATerminalOrBadTerm) {
  // Standard input from /dev/null.
  int status = std::system((kProgram + " --midi none < /dev/null > /dev/null 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  VtermSession session(kProgram, {"--midi", "none"}, 25, 80, "no-such-terminal-type");
  int exit_status = session.WaitForExit();
  EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 1);
  EXPECT_NE(session.Output().find("no-such-terminal-type"), std::string::npos);
  // A type without cursor addressing cannot show the screen either.
  VtermSession dumb(kProgram, {"--midi", "none"}, 25, 80, "dumb");
  exit_status = dumb.WaitForExit();
  EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 1);
  EXPECT_NE(dumb.Output().find("'dumb' cannot place the cursor"), std::string::npos);
}

}  // namespace
