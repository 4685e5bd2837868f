// Keys in the built program as terminals send them, whatever TERM says: sequences that the
// terminfo entry does not list, Alt keys and unknown sequences, which never read as Esc.
#include <gtest/gtest.h>

#include "ui/help_fixtures.h"
#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";

void Quit(VtermSession& session) {
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12)) << session.ScreenText();
  session.Send("y");
  EXPECT_NE(session.WaitForExit(), -1);
}

TEST(KeysEndToEnd, AltKeysAndUnknownSequencesDoNotReadAsEsc) {
  VtermSession session(kProgram, {"--midi", "none"});
  ASSERT_TRUE(session.WaitForText("Quit", 19)) << session.ScreenText();
  // Alt+x, Alt+Enter, Shift-Up and F12 as xterm sends them, and a sequence cut short.
  for (const char* bytes : {"\x1bx", "\x1b\r", "\x1b[1;2A", "\x1b[24~", "\x1b["}) {
    session.Send(bytes);
    session.Pump(150);
    EXPECT_EQ(session.ScreenText().find("Quit The Program?"), std::string::npos)
        << "after ESC" << (bytes + 1);
  }
  Quit(session);
}

TEST(KeysEndToEnd, HomeAndEndFromOtherTerminalsMoveTheMenuBar) {
  // Under xterm-256color: Home as tmux and the Linux console send it, then Enter.
  VtermSession session(kProgram, {"--midi", "none"});
  ASSERT_TRUE(session.WaitForText("Quit", 19)) << session.ScreenText();
  session.Send("\x1b[B\x1b[B");
  session.Pump(100);
  session.Send("\x1b[1~");
  session.Pump(100);
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Receive Patches From Prophet 600", 0)) << session.ScreenText();
  session.Send("x");
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  // End as rxvt sends it: the bar on Quit.
  session.Send("\x1b[8~");
  session.Pump(100);
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12)) << session.ScreenText();
  session.Send("n");
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  Quit(session);
}

TEST(KeysEndToEnd, F1FromTheLinuxConsoleAndFromXtermWhateverTermSays) {
  help_test::ScratchDirectory directory;
  directory.Write("TULVEX.HLP", help_test::HelpFileOf({{40, "Receive", "Receive help text\n*E\n"}}));
  struct Case {
    const char* term;
    const char* f1;
  };
  for (Case c : {Case{"xterm-256color", "\x1b[[A"}, Case{"linux", "\x1bOP"}, Case{"screen", "\x1b[11~"}}) {
    VtermSession session(kProgram, {"--midi", "none"}, 25, 80, c.term, directory.path());
    ASSERT_TRUE(session.WaitForText("Quit", 19)) << c.term << "\n" << session.ScreenText();
    session.Send(c.f1);
    ASSERT_TRUE(session.WaitForText("Receive help text", 4)) << c.term << "\n" << session.ScreenText();
    session.Send(keys::kEsc);
    session.Pump(200);
    Quit(session);
  }
}

}  // namespace
