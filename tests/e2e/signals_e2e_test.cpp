// Signals sent to the built program in a pseudo-terminal: every one that ends it leaves the
// terminal as it was found (modes, main screen, cursor) and the status of that signal; SIGPIPE
// does not end it; SIGTSTP gives the terminal back and the screen is drawn again afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <csignal>
#include <string>

#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";
const std::string kEnterAlternate = "\x1b[?1049h", kLeaveAlternate = "\x1b[?1049l";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SignalsEndToEnd, EachSignalThatEndsTheProgramRestoresTheTerminal) {
  for (int n : {SIGUSR1, SIGUSR2, SIGXFSZ, SIGALRM, SIGPWR, SIGTRAP, SIGHUP}) {
    VtermSession session(kProgram, {"--midi", "none"});
    ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2)) << strsignal(n);
    ASSERT_EQ(session.LocalModes() & (ECHO | ICANON), 0u) << "raw while the program runs";
    session.Signal(n);
    int status = session.WaitForExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(n) << ": " << status;
    EXPECT_EQ(WTERMSIG(status), n);
    const std::string& out = session.Output();
    EXPECT_NE(out.find(kLeaveAlternate, out.rfind(kEnterAlternate)), std::string::npos) << strsignal(n);
    EXPECT_NE(out.find("\x1b[?25h", out.rfind("\x1b[?25l")), std::string::npos) << strsignal(n);
    EXPECT_EQ(session.LocalModes() & (ECHO | ICANON), static_cast<unsigned>(ECHO | ICANON))
        << strsignal(n) << ": terminal modes not given back";
  }
}

TEST(SignalsEndToEnd, SigpipeDoesNotEndTheProgram) {
  VtermSession session(kProgram, {"--midi", "none"});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2));
  session.Signal(SIGPIPE);
  session.Pump(200);
  EXPECT_EQ(session.WaitForExit(300), -1) << "ended by SIGPIPE";
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12)) << session.ScreenText();
  session.Send("y");
  int status = session.WaitForExit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(SignalsEndToEnd, SigtstpGivesTheTerminalBackAndTheScreenComesBack) {
  VtermSession session(kProgram, {"--midi", "none"});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2));
  session.Pump(100);
  const size_t before = session.Output().size();
  session.Signal(SIGTSTP);
  // In a terminal that no shell controls the program is not stopped, but it gives the terminal
  // back all the same and then takes it again, as it does after a SIGCONT.
  session.Pump(300);
  std::string after = session.Output().substr(before);
  size_t left = after.find(kLeaveAlternate);
  ASSERT_NE(left, std::string::npos) << "terminal not given back on SIGTSTP";
  EXPECT_NE(after.find(kEnterAlternate, left), std::string::npos) << "screen not taken again";
  EXPECT_TRUE(session.WaitForText("Welcome To The Prophet", 2)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("Version  1.0", 24)) << session.ScreenText();

  const size_t redraws = Count(session.Output(), kEnterAlternate);
  session.Signal(SIGCONT);
  session.Pump(300);
  EXPECT_GT(Count(session.Output(), kEnterAlternate), redraws) << "no redraw after SIGCONT";
  EXPECT_TRUE(session.WaitForText("Version  1.0", 24)) << session.ScreenText();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12)) << session.ScreenText();
  session.Send("y");
  int status = session.WaitForExit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
