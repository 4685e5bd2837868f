// Printing from the built program: --printer to a file, and lp started with its output kept off
// the screen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "vterm_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrintEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tulvex-print-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    blank_chart = ReadWholeFile(fs::path(TULVEX_SOURCE_DIR) / "tests/print/fixtures/blank_chart.prn");
    ASSERT_EQ(blank_chart.size(), 4923u);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }
  // Charts from the main menu: one chart, then back at the menu.
  void PrintOneChart(VtermSession& session) {
    ASSERT_TRUE(session.WaitForText("Quit", 19)) << session.ScreenText();
    session.Send("c");
    ASSERT_TRUE(session.WaitForText("Enter The Number Of Charts to Print (1 - 99): [  ]", 12))
        << session.ScreenText();
    session.Send("1" + keys::kEnter);
    ASSERT_TRUE(session.WaitForText("Set Up Your Printer.  Hit Any Key When Ready...", 12));
    session.Send(keys::kEnter);
    ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2))
        << session.ScreenText();
  }
  void Quit(VtermSession& session) {
    session.Send(keys::kEsc);
    ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12));
    session.Send("y");
    int status = session.WaitForExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  fs::path scratch;
  std::string blank_chart;
};

TEST_F(PrintEndToEnd, PrinterFileGetsTheChart) {
  fs::path out = scratch / "charts.prn";
  VtermSession session(kProgram, {"--midi", "none", "--printer", out.string()});
  PrintOneChart(session);
  Quit(session);
  EXPECT_EQ(ReadWholeFile(out), blank_chart);
}

TEST_F(PrintEndToEnd, LpTakesTheJobAndItsChatterStaysOffTheScreen) {
  fs::path lp = scratch / "lp";
  std::ofstream(lp) << "#!/bin/sh\n"
                    << "cat > \"" << (scratch / "job").string() << "\"\n"
                    << "echo 'request id is chatter-1 (1 file(s))'\n"
                    << "echo 'lp: chatter on stderr' >&2\n";
  fs::permissions(lp, fs::perms::owner_all);
  std::string path = scratch.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/bin");
  setenv("PATH", path.c_str(), 1);  // the program inherits it
  VtermSession session(kProgram, {"--midi", "none", "--printer", "lp"});
  PrintOneChart(session);
  session.Pump(200);
  // Nothing lp says reaches the terminal, not even for a moment before a redraw.
  EXPECT_EQ(session.Output().find("chatter"), std::string::npos);
  Quit(session);
  EXPECT_EQ(ReadWholeFile(scratch / "job"), blank_chart);
}

// A printer pipe that nobody reads holds the run until Esc, and one whose reader goes away fails
// it; either way the program goes on (no SIGPIPE) and shows "Cannot Open Printer!".
TEST_F(PrintEndToEnd, EscOrAVanishedReaderEndsAStuckRun) {
  const fs::path fifo = scratch / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never reads
  ASSERT_GE(reader, 0);
  VtermSession session(kProgram, {"--midi", "none", "--printer", fifo.string()});
  auto print_99 = [&] {
    ASSERT_TRUE(session.WaitForText("Quit", 19)) << session.ScreenText();
    session.Send("c");
    ASSERT_TRUE(session.WaitForText("Enter The Number Of Charts to Print (1 - 99): [  ]", 12));
    session.Send("99" + keys::kEnter);
    ASSERT_TRUE(session.WaitForText("Set Up Your Printer.  Hit Any Key When Ready...", 12));
    session.Send(keys::kEnter);
    ASSERT_TRUE(session.WaitForText("Printing Your Patch Chart(s)...", 12)) << session.ScreenText();
  };
  print_99();
  session.Pump(300);  // the pipe is full by now
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Cannot Open Printer!", 13)) << session.ScreenText();
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2))
      << session.ScreenText();

  print_99();
  char taken[4096];
  ASSERT_GT(read(reader, taken, sizeof taken), 0);
  close(reader);
  ASSERT_TRUE(session.WaitForText("Cannot Open Printer!", 13)) << session.ScreenText();
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2))
      << session.ScreenText();
  Quit(session);
}

}  // namespace
