// The size notice's lines: words kept whole where they fit, a word longer than the line cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/terminal/curses_terminal.h"

namespace {

TEST(WrappedLines, WordsFillLinesOfTheWidth) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"This terminal is 20 x 8.", 80, {"This terminal is 20 x 8."}},
      {"This terminal is 20 x 8.", 20, {"This terminal is 20", "x 8."}},
      {"Esc or Ctrl-C leaves.", 5, {"Esc", "or", "Ctrl-", "C", "leave", "s."}},
      {"  two  blanks  ", 20, {"two blanks"}},
      {"anything", 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::WrappedLines(c.text, c.width), c.lines) << c.text << " " << c.width;
}

}  // namespace
