// Both full-screen programs in terminals a user may have: an eight-colour one (TERM=xterm,
// linux), one smaller than 80 x 25 (the whole notice shown, Esc and Ctrl-C leave), and a locale
// without UTF-8 (frames in the terminal's line drawing).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tool_run.h"
#include "vterm_session.h"

namespace {

const std::string kTulvex = std::string(TULVEX_BINARY_DIR) + "/tulvex";
const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";

class TerminalEnvironmentTest : public ScratchFolderTest {
 protected:
  // A library of one bank of three sounds, made by the program's own import.
  std::string MakeLibrary() {
    std::ofstream bank(Path("bank.TVX"), std::ios::binary);
    for (int n = 0; n < 3; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "Sound %-4d", n);
      bank.write(name, 10);
      for (int i = 0; i < 32; ++i) bank.put(static_cast<char>((n * 7 + i) % 16));
    }
    bank.close();
    ToolRun run = RunTool(kLibraryTool, {"--library", Path("library.sqlite"), "import", Path("bank.TVX")},
                          directory_);
    EXPECT_EQ(run.status, 0) << run.err;
    return Path("library.sqlite");
  }
  // The two programs, each as a user starts it.
  std::vector<std::pair<std::string, std::vector<std::string>>> Programs() {
    return {{kTulvex, {"--midi", "none"}},
            {kLibraryTool, {"--library", MakeLibrary(), "--midi", "none"}}};
  }
};

// The screen's text joined into one line of words.
std::string Words(VtermSession& session, int rows) {
  std::string words;
  for (int r = 0; r < rows; ++r) {
    std::string row = session.Row(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty()) words += (words.empty() ? "" : " ") + row;
  }
  return words;
}

TEST_F(TerminalEnvironmentTest, TheSizeNoticeIsReadableInEightColours) {
  for (const auto& [program, arguments] : Programs()) {
    for (const char* term : {"xterm", "linux"}) {
      SCOPED_TRACE(program + " " + term);
      VtermSession session(program, arguments, 20, 70, term);
      ASSERT_TRUE(session.WaitForText("This terminal is 70 x 20.", 0)) << session.ScreenText();
      EXPECT_NE(session.Foreground(0, 0), session.Background(0, 0));
      EXPECT_EQ(session.Foreground(0, 0), 7);
    }
  }
}

TEST_F(TerminalEnvironmentTest, ASmallTerminalShowsTheWholeNoticeAndEscOrCtrlCLeaves) {
  for (const auto& [program, arguments] : Programs()) {
    for (const std::string leave : {"\x1b", "\x03"}) {
      SCOPED_TRACE(program + (leave == "\x1b" ? " Esc" : " Ctrl-C"));
      VtermSession session(program, arguments, 8, 20);
      ASSERT_TRUE(session.WaitForText("This terminal is 20", 0)) << session.ScreenText();
      session.Pump(200);
      EXPECT_EQ(Words(session, 8),
                "This terminal is 20 x 8. Tulvex needs at least 80 x 25: please enlarge it. "
                "Esc or Ctrl-C leaves.")
          << session.ScreenText();
      // F10 means nothing while nothing shows.
      session.Send(keys::kF10);
      session.Pump(200);
      session.Send(leave);
      int status = session.WaitForExit();
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_NE(session.Output().find("left: the terminal is smaller than 80 x 25"), std::string::npos);
    }
  }
}

// screen-256color: curses then repeats no character with REP, which libvterm 0.1 does not know.
TEST_F(TerminalEnvironmentTest, WithoutUtf8TheFramesAreTheTerminalsLineDrawing) {
  VtermSession editor(kTulvex, {"--midi", "none"}, 25, 80, "screen-256color", "", "C");
  ASSERT_TRUE(editor.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2)) << editor.ScreenText();
  editor.Pump(200);
  // The welcome box: single lines from row 1, column 12.
  EXPECT_EQ(editor.Row(1).substr(0, 12), std::string(12, ' '));
  EXPECT_EQ(editor.Row(1).substr(12, 9), "\u250c\u2500\u2500");
  EXPECT_NE(editor.Row(2).find("\u2502"), std::string::npos) << editor.ScreenText();

  VtermSession browser(kLibraryTool, {"--library", MakeLibrary(), "--midi", "none"}, 25, 80,
                       "screen-256color", "", "C");
  ASSERT_TRUE(browser.WaitForText("3 sounds", 23)) << browser.ScreenText();
  browser.Pump(200);
  // The browser's frame has double sides, drawn as single lines.
  EXPECT_EQ(browser.Row(5).substr(0, 3), "\u2502") << browser.ScreenText();
  EXPECT_NE(browser.Row(0).find("\u2500"), std::string::npos) << browser.ScreenText();
}

}  // namespace
