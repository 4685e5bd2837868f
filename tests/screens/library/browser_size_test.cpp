// The library browser on displays of several sizes: the whole display used (more list lines when
// taller, wider name and tag columns when wider), the standard screen on a smaller one, and a new
// size drawn at once, closing a prompt that is open.
#include <gtest/gtest.h>

#include <cstdio>

#include "screens/library/browser_fixture.h"
#include "ui/key_codes.h"

namespace {

class BrowserSizeTest : public BrowserTest {
 protected:
  // Sixty sounds, SOUND 01 to SOUND 60; the first has four tags, 25 letters with their commas.
  void MakeSixty() {
    std::vector<HandMadeSound> sounds;
    for (int n = 1; n <= 60; ++n) {
      char name[24];
      std::snprintf(name, sizeof name, "SOUND %02d", n);
      sounds.push_back({name, Levels(n)});
    }
    MakeLibrary(sounds);
    library::SearchResult first = library->Search("SOUND 01", 1);
    ASSERT_EQ(first.rows.size(), 1u);
    ASSERT_EQ(library->Tag(first.rows[0].id, {"alpha", "bravo", "charlie", "delta"}, {}), "");
  }
  // The names shown on the list's lines, from its first line down to the first line without one.
  static std::vector<std::string> Listed(const ui::ScreenImage& screen, int name_width) {
    std::vector<std::string> names;
    for (int line = 0; 2 + line < screen.rows() - 2; ++line) {
      std::string name = At(screen, 2 + line, 11, name_width);
      if (name.rfind("SOUND ", 0) != 0) break;
      names.push_back(name.substr(0, 8));
    }
    return names;
  }
  static std::string Sound(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "SOUND %02d", n);
    return name;
  }
};

struct SizeCase {
  ui::ScreenSize display;
  ui::ScreenSize screen;
  int list_lines;
  int name_width;
  const char* header;  // the list's header, up to the separator
  const char* tags;    // the tags column of SOUND 01
  int second_column;  // where the parameter pane's second column begins, inside
};

// Inside the window: a list of 13 lines and 38 columns on 23 x 78, one more line per row and half
// of the extra width (ten of it at most to the names) to the list.
const SizeCase kSizes[] = {
    {{25, 80}, {25, 80}, 13, 10, "  Id       Name       Tags        Seen", "alpha,brav\xAF", 58},
    {{20, 60}, {25, 80}, 13, 10, "  Id       Name       Tags        Seen", "alpha,brav\xAF", 58},
    {{30, 100}, {30, 100}, 18, 15, "  Id       Name            Tags             Seen",
     "alpha,bravo,cha\xAF", 73},
    {{40, 120}, {40, 120}, 28, 20, "  Id       Name                 Tags                  Seen",
     "alpha,bravo,charlie,\xAF", 88},
};

TEST_F(BrowserSizeTest, TheBrowserFillsTheDisplayWithMoreLinesAndWiderColumns) {
  MakeSixty();
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(std::to_string(c.display.rows) + " x " + std::to_string(c.display.columns));
    ui::InitialiseVideo(terminal);
    terminal.SetDisplaySize(c.display);
    terminal.Press(key::kPgDn);
    const size_t earlier = terminal.frames().size();  // of the cases before
    EXPECT_FALSE(RunBrowser());
    ASSERT_EQ(terminal.frames().size(), earlier + 1);
    const ui::ScreenImage& first = terminal.frames()[earlier];
    ASSERT_EQ(first.size(), c.screen);
    const int header_width = static_cast<int>(std::string(c.header).size());
    EXPECT_EQ(At(first, 1, 0, header_width + 1), c.header + std::string("\xB3"));

    std::vector<std::string> listed = Listed(first, c.name_width);
    ASSERT_EQ(static_cast<int>(listed.size()), c.list_lines);
    EXPECT_EQ(listed.front(), "SOUND 01");
    EXPECT_EQ(listed.back(), Sound(c.list_lines));
    EXPECT_EQ(At(first, 2 + c.list_lines, 0, 6), "Names\xB3");
    // The name column blank after the name, the tags column cut at its width with the cut mark.
    EXPECT_EQ(At(first, 2, 11, c.name_width), Sound(1) + std::string(static_cast<size_t>(c.name_width - 8), ' '));
    EXPECT_EQ(At(first, 2, 12 + c.name_width, static_cast<int>(std::string(c.tags).size()) + 1),
              c.tags + std::string(" "));
    // The pane's two columns: the second a label, as wide as on the standard screen.
    EXPECT_NE(At(first, 2, c.second_column, 1), " ");
    EXPECT_EQ(At(first, 2, c.second_column - 1, 1), " ");
    // The status line above the bottom border, the keys on it.
    EXPECT_EQ(At(first, c.screen.rows - 3, 0, 10), "60 sounds ");
    EXPECT_NE(Text(first, c.screen.rows - 1, 0, c.screen.columns).find("F10=Quit"), std::string::npos);

    // PgDn moves by the lines shown.
    std::vector<std::string> paged = Listed(ui::CurrentScreen(), c.name_width);
    EXPECT_EQ(paged.front(), "SOUND 02");
    EXPECT_EQ(paged.back(), Sound(c.list_lines + 1));
    EXPECT_NE(At(1, header_width + 1, 20).find(Sound(c.list_lines + 1)), std::string::npos);
  }
}

TEST_F(BrowserSizeTest, ANewSizeRedrawsAtOnceAndClosesAnOpenPrompt) {
  MakeSixty();
  terminal.Press({key::kDown, key::kDown, key::kDown});  // keys 1-3: the bar on SOUND 04
  terminal.PressResize({40, 120});                        // 4
  terminal.PressResize({30, 100});                        // 5
  terminal.Press(key::kF2);                               // 6: the tags prompt
  terminal.PressResize({25, 80});                         // 7: the prompt closes
  terminal.Type("x");                                     // 8: a search, not a tag
  EXPECT_FALSE(RunBrowser());
  ASSERT_EQ(terminal.frames().size(), 8u);

  struct Step {
    size_t frame;
    ui::ScreenSize size;
    int list_lines;
    int name_width;
  };
  const Step steps[] = {{3, {25, 80}, 13, 10}, {4, {40, 120}, 28, 20}, {5, {30, 100}, 18, 15}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.frame);
    const ui::ScreenImage& frame = After(step.frame);
    ASSERT_EQ(frame.size(), step.size);
    EXPECT_EQ(Listed(frame, step.name_width).size(), static_cast<size_t>(step.list_lines));
    EXPECT_EQ(Attribute(frame, 1 + 2 + 3, 12), 52);  // the bar still on the fourth line
    EXPECT_EQ(At(frame, step.size.rows - 3, 0, 10), "60 sounds ");
  }
  // The prompt closed with the new size: no box left over a screen of another size to take the
  // keys unseen, and what was typed goes to the search line.
  const ui::ScreenImage& resized = After(7);
  EXPECT_EQ(resized.size(), (ui::ScreenSize{25, 80}));
  for (int row = 0; row < 25; ++row)
    EXPECT_EQ(ui::RowText(resized, row).find("Tags Of"), std::string::npos) << ui::RowText(resized, row);
  EXPECT_EQ(Attribute(resized, 1 + 2 + 3, 12), 52);
  EXPECT_EQ(ui::CurrentScreen().size(), (ui::ScreenSize{25, 80}));
  EXPECT_EQ(At(0, 0, 9), "Search: x");
  EXPECT_TRUE(library->Search("tag:x", 0).rows.empty());
}

}  // namespace
