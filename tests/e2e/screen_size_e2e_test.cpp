// The terminal's size: a larger terminal shows the same cells in its middle, the text screens
// and the envelope graph alike; a new size while the graph shows draws it again (or the notice
// that the terminal is too small), and the graph stays until its key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";

// Where the character after `count` UTF-8 characters from `at` starts.
size_t Skip(const std::string& text, size_t at, int count) {
  for (int c = 0; c < count && at < text.size(); ++c) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// The rows of a 25 x 80 screen as they stand at (top, left) of a larger one.
std::string Inner(VtermSession& session, int top, int left) {
  std::string text;
  for (int r = 0; r < 25; ++r) {
    const std::string row = session.Row(top + r);
    const size_t start = Skip(row, 0, left), end = Skip(row, start, 80);
    text += row.substr(start, end - start) + "\n";
  }
  return text;
}

TEST(ScreenSizeEndToEnd, ALargerTerminalShowsTheSameCellsCentred) {
  VtermSession plain(kProgram, {"--midi", "none"});
  ASSERT_TRUE(plain.WaitForText("Version  1.0", 24)) << plain.ScreenText();
  plain.Pump(200);
  VtermSession large(kProgram, {"--midi", "none"}, 31, 101);
  ASSERT_TRUE(large.WaitForText("Version  1.0", 27)) << large.ScreenText();
  large.Pump(200);
  EXPECT_EQ(Inner(large, 3, 10), Inner(plain, 0, 0));
  for (int r : {0, 1, 2, 28, 29, 30}) EXPECT_EQ(large.Row(r).find_first_not_of(' '), std::string::npos) << r;
  EXPECT_EQ(large.Row(10).substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(large.Background(27, 10), 1);  // the status line's red starts at column 10
  EXPECT_NE(large.Background(27, 9), 1);
  // Keys work as before.
  large.Send("\x1b");
  ASSERT_TRUE(large.WaitForText("Quit The Program? [Y,n]:", 12 + 3)) << large.ScreenText();
}

struct BankDirectory {
  std::string path;
  BankDirectory() {
    char pattern[] = "/tmp/tulvex-size-e2e-XXXXXX";
    path = mkdtemp(pattern);
    std::ofstream file(path + "/SIZE.TVX", std::ios::binary);
    for (int n = 0; n < 100; ++n) {
      std::string name = "SIZE " + std::to_string(n);
      name.resize(10, ' ');
      file.write(name.data(), 10);
      file.write(std::string(32, '\x07').data(), 32);
    }
  }
  ~BankDirectory() { (void)!std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(ScreenSizeEndToEnd, TheGraphIsDrawnAgainOnEveryNewSize) {
  BankDirectory bank;
  setenv("TULVEX_GRAPHICS", "braille", 1);
  VtermSession session(kProgram, {"--midi", "none"}, 25, 80, "xterm-256color", bank.path);
  unsetenv("TULVEX_GRAPHICS");
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  session.Send("L");
  ASSERT_TRUE(session.WaitForText("SIZE.TVX")) << session.ScreenText();
  session.Send("S\r");
  ASSERT_TRUE(session.WaitForText("The File Has Been Loaded.")) << session.ScreenText();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  session.Send("E");
  ASSERT_TRUE(session.WaitForText("Patch Number: [  ]", 23)) << session.ScreenText();
  session.Send("3\r");
  ASSERT_TRUE(session.WaitForText("<<< Prophet 600 Patch Parameter Screen >>>", 0));
  session.Send("\x1b[15~");  // F5
  ASSERT_TRUE(session.WaitForText("Generators", 0, 3000)) << session.ScreenText();
  session.Pump(200);
  const std::string graph = Inner(session, 0, 0);

  session.Resize(20, 70);
  ASSERT_TRUE(session.WaitForText("This terminal is 70 x 20.", 0)) << session.ScreenText();
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText("Generators", 0)) << session.ScreenText();
  session.Pump(200);
  EXPECT_EQ(Inner(session, 0, 0), graph);
  // Larger: the same graph in the middle.
  session.Resize(29, 84);
  ASSERT_TRUE(session.WaitForText("Generators", 2)) << session.ScreenText();
  session.Pump(200);
  EXPECT_EQ(Inner(session, 2, 2), graph) << session.ScreenText();
  // The key ends the graph; the form comes back, centred too.
  session.Send("x");
  ASSERT_TRUE(session.WaitForText("<<< Prophet 600 Patch Parameter Screen >>>", 2)) << session.ScreenText();
  // The cursor in the name field, at screen (5, 10) of the 25 x 80 screen.
  session.Pump(200);
  EXPECT_EQ(session.CursorRow(), 5 + 2);
  EXPECT_EQ(session.CursorColumn(), 10 + 2);
}

}  // namespace
