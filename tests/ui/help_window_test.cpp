// The help window on the headless terminal: frame, failure texts, pages, cross references, and
// the key wait it interrupts.
#include "ui/help_window.h"

#include <gtest/gtest.h>

#include "screens/common/screen_frame.h"
#include "support/headless_fixture.h"
#include "ui/help_fixtures.h"
#include "ui/help_service.h"

namespace {

using help_test::Category;
using help_test::HelpFileOf;

// Inside of the help window on the screen.
constexpr int kTop = 4, kLeft = 9;
const std::string kBlankIndicator(9, '\xC4');
const std::string kFirstIndicator = std::string(5, '\xC4') + "PgDn";
const std::string kLastIndicator = std::string(5, '\xC4') + "PgUp";
constexpr int kBar = 0x74;  // the text attribute 79 with its colours swapped

class HelpWindowTest : public HeadlessTest {
 protected:
  void Define(const std::string& bytes, int entry = 0, int bar = 0) {
    path_ = directory_.Write("TULVEX.HLP", bytes);
    ui::DefineHelp(path_, key::kF1, 78, 79, entry, bar, ShadowOnOpen);
  }
  // F1 in a key wait of `category`, then `keys` inside help, then 'z' for the interrupted wait,
  // which must be what that wait gives.
  void Help(int category, std::initializer_list<int> keys) {
    ui::SetHelpCategory(category);
    terminal.Press(key::kF1);
    terminal.Press(keys);
    terminal.Press(key::ForCharacter('z'));
    int code = 0;
    ASSERT_TRUE(Run([&] { code = ui::ReadKey(); })) << "help did not end";
    EXPECT_EQ(code, key::ForCharacter('z'));
  }
  // The help window at the n-th key wait inside help (0: the first page shown).
  const ui::ScreenImage& InHelp(size_t n) const { return terminal.frames().at(n + 1); }
  static std::string Inside(const ui::ScreenImage& frame, int row, int column, int length) {
    return Text(frame, kTop + row, kLeft + column, length);
  }
  static std::string Indicator(const ui::ScreenImage& frame) { return Text(frame, 21, 60, 9); }

  help_test::ScratchDirectory directory_;
  std::string path_;
};

TEST_F(HelpWindowTest, WindowFrameTitleShadowAndWhatComesBack) {
  Define(HelpFileOf({{5, "Five", "Hello\n*E\n"}}));
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  ui::PrintAt(5, 5, 31, "underneath");
  ui::MoveCursor(11, 50);
  ui::HideCursor();
  ui::AllowEscape(false);
  ui::ScreenImage before = Screen();
  Help(5, {key::kEsc});
  const ui::ScreenImage& help = InHelp(0);
  EXPECT_EQ(help.cells[3][8].character, 0xDA);
  EXPECT_EQ(help.cells[21][71].character, 0xD9);
  EXPECT_EQ(help.cells[12][71].character, 0xB3);
  EXPECT_EQ(Attribute(help, 3, 8), 78);
  EXPECT_EQ(Text(help, 3, 36, 8), "[ Help ]");
  EXPECT_EQ(Attribute(help, 3, 36), 78);
  EXPECT_EQ(Inside(help, 0, 0, 6), "Hello ");
  EXPECT_EQ(Attribute(help, kTop, kLeft), 79);
  EXPECT_EQ(Attribute(help, kTop + 10, kLeft + 30), 78);  // the inside is in 78
  EXPECT_EQ(Attribute(help, 22, 10), 8);                   // shadow below and to the right
  EXPECT_EQ(Attribute(help, 10, 73), 8);
  EXPECT_EQ(Indicator(help), kBlankIndicator);
  EXPECT_EQ(Attribute(help, 21, 60), 78);
  EXPECT_FALSE(help.cursor_visible);
  // Afterwards: the screen as it was, with the cursor shown; Esc switch and category as they were.
  ui::ScreenImage after = Screen();
  EXPECT_TRUE(after.cursor_visible);
  after.cursor_visible = before.cursor_visible;
  EXPECT_EQ(after, before);
  EXPECT_FALSE(ui::EscapeAllowed());
  EXPECT_EQ(ui::HelpCategory(), 5);
}

TEST_F(HelpWindowTest, FailureTexts) {
  struct Case {
    const char* what;
    std::string file;  // empty: no file
    int category;
    std::string first_line;  // after the file name or number where one is shown
  };
  const std::string good = HelpFileOf({{5, "Five", "text\n*E\n"}});
  const Case cases[] = {
      {"no category", good, 0, "No help category defined."},
      {"no file", "", 5, "Help file not found:  "},
      {"first line not *I", HelpFileOf({{5, "Five", "text\n*E\n"}}, "*X\n"), 5,
       "Help category not found:  5"},
      {"number not in the index", good, 6, "Help category not found:  6"},
      {"negative number", good, -3, "Help category not found:  -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::InitialiseVideo(terminal = ui::HeadlessTerminal{});
    Define(c.file);
    if (c.file.empty()) std::filesystem::remove(path_);
    ui::ScreenImage before = Screen();
    Help(c.category, {key::ForCharacter('x')});
    ASSERT_EQ(terminal.frames().size(), 3u);  // one key ends the text
    std::string first = c.first_line + (c.file.empty() ? path_ : "");
    EXPECT_EQ(Inside(InHelp(0), 0, 0, static_cast<int>(first.size()) + 1), first + " ");
    EXPECT_EQ(Inside(InHelp(0), 1, 0, 25), "Press a key to continue. ");
    EXPECT_EQ(Attribute(InHelp(0), kTop, kLeft), 79);
    EXPECT_EQ(Attribute(InHelp(0), kTop + 1, kLeft), 79);
    EXPECT_EQ(Text(Screen(), kTop, kLeft, 10), Text(before, kTop, kLeft, 10));
  }
}

TEST_F(HelpWindowTest, OnePageShowsTheBlankIndicatorAndIgnoresPaging) {
  Define(HelpFileOf({{1, "One", "Only page\nsecond line\n*E\n"}}));
  Help(1, {key::kPgDn, key::kPgUp, key::ForCharacter('q'), key::kEsc});
  EXPECT_EQ(Inside(InHelp(0), 0, 0, 9), "Only page");
  EXPECT_EQ(Inside(InHelp(0), 1, 0, 11), "second line");
  EXPECT_EQ(Indicator(InHelp(0)), kBlankIndicator);
  for (size_t n = 1; n <= 3; ++n) EXPECT_EQ(InHelp(n), InHelp(0)) << n;
}

TEST_F(HelpWindowTest, SeveralPagesWithTheirIndicators) {
  Define(HelpFileOf({{1, "One", "page one, a longer line\n*P\npage two\n*p\npage three\n*E\n"}}));
  Help(1, {key::kPgUp, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgUp, key::kEsc});
  EXPECT_EQ(Inside(InHelp(0), 0, 0, 23), "page one, a longer line");
  EXPECT_EQ(Indicator(InHelp(0)), kFirstIndicator);
  EXPECT_EQ(InHelp(1), InHelp(0));  // PgUp on the first page
  // The window is cleared for the new page: nothing of the longer line is left.
  EXPECT_EQ(Inside(InHelp(2), 0, 0, 24), "page two                ");
  EXPECT_EQ(Attribute(InHelp(2), kTop, kLeft + 20), 78);
  EXPECT_EQ(Indicator(InHelp(2)), "PgUp/PgDn");
  EXPECT_EQ(Attribute(InHelp(2), 21, 60), 78);
  EXPECT_EQ(Inside(InHelp(3), 0, 0, 10), "page three");
  EXPECT_EQ(Indicator(InHelp(3)), kLastIndicator);
  EXPECT_EQ(InHelp(4), InHelp(3));  // PgDn on the last page
  EXPECT_EQ(Inside(InHelp(5), 0, 0, 8), "page two");
}

TEST_F(HelpWindowTest, APageOfSeventeenLinesOfSixtyTwoCharactersFillsTheWindow) {
  std::string page;
  for (int i = 0; i < 17; ++i) page += std::string(60, static_cast<char>('a' + i)) + "<>\n";
  Define(HelpFileOf({{1, "One", page + "*E\n"}}));
  Help(1, {key::kEsc});
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(Inside(InHelp(0), i, 0, 62), std::string(60, static_cast<char>('a' + i)) + "<>") << i;
}

TEST_F(HelpWindowTest, EndOfFileEndsTheLastPageAndItsUnfinishedLine) {
  Define(HelpFileOf({{1, "One", "first\n*P\nsecond\nunfinished"}}));
  Help(1, {key::kPgDn, key::kEsc});
  EXPECT_EQ(Inside(InHelp(1), 0, 0, 6), "second");
  EXPECT_EQ(Inside(InHelp(1), 1, 0, 10), std::string(10, ' '));
  EXPECT_EQ(Indicator(InHelp(1)), kLastIndicator);
}

TEST_F(HelpWindowTest, CrossReferenceMenuFollowsAReferenceThatIsFound) {
  Define(HelpFileOf({{10, "Menu", "Intro ^^ text\nSee ^Cutoff^ or ^Resonance^.\n*E\n"},
                     {26, "Cutoff", "Cutoff help\n*P\nCutoff page two\n*E\n"},
                     {27, "resonance", "Resonance help\n*E\n"}}));
  Help(10, {key::kDown, key::kUp, key::kEnter, key::kPgDn, key::kEsc});
  const ui::ScreenImage& menu = InHelp(0);
  EXPECT_EQ(Inside(menu, 0, 0, 13), "Intro ^ text ");
  EXPECT_EQ(Inside(menu, 1, 0, 25), "See Cutoff or Resonance. ");
  EXPECT_EQ(Attribute(menu, kTop + 1, kLeft), 79);
  EXPECT_EQ(Attribute(menu, kTop + 1, kLeft + 4), kBar);  // first entry selected
  EXPECT_EQ(Attribute(menu, kTop + 1, kLeft + 9), kBar);
  EXPECT_EQ(Attribute(menu, kTop + 1, kLeft + 10), 79);
  EXPECT_EQ(Attribute(menu, kTop + 1, kLeft + 14), 78);  // the other entry
  EXPECT_EQ(Attribute(menu, kTop + 1, kLeft + 22), 78);
  EXPECT_EQ(Attribute(menu, kTop + 1, kLeft + 23), 79);
  EXPECT_EQ(Attribute(InHelp(1), kTop + 1, kLeft + 4), 78);  // Down
  EXPECT_EQ(Attribute(InHelp(1), kTop + 1, kLeft + 14), kBar);
  EXPECT_EQ(InHelp(2), menu);  // Up
  // Enter: the window cleared, Cutoff's first page.
  EXPECT_EQ(Inside(InHelp(3), 0, 0, 12), "Cutoff help ");
  EXPECT_EQ(Inside(InHelp(3), 1, 0, 25), std::string(25, ' '));
  EXPECT_EQ(Indicator(InHelp(3)), kFirstIndicator);
  EXPECT_EQ(Inside(InHelp(4), 0, 0, 15), "Cutoff page two");  // paging is the new category's
}

TEST_F(HelpWindowTest, HotCharactersAndAReferenceThatIsNotFound) {
  Define(HelpFileOf({{10, "Menu", "Start page\n*P\nTry ^Nowhere^ and ^cutoff^\n*E\n"},
                     {26, "CUTOFF", "Cutoff help\n*E\n"}}));
  Help(10, {key::kPgDn, key::ForCharacter('n'), key::ForCharacter('x'), key::ForCharacter('C'),
            key::kEsc});
  EXPECT_EQ(Inside(InHelp(1), 0, 0, 19), "Try Nowhere and cut");
  // 'n' follows the entry whose first character it is; the name is not in the index.
  EXPECT_EQ(Inside(InHelp(2), 0, 0, 33), "Help category not found:  Nowhere");
  EXPECT_EQ(Inside(InHelp(2), 1, 0, 24), "Press a key to continue.");
  EXPECT_EQ(Attribute(InHelp(2), kTop, kLeft), 79);
  // After the key, the category the reference was on, from its first page.
  EXPECT_EQ(Inside(InHelp(3), 0, 0, 11), "Start page ");
  EXPECT_EQ(Inside(InHelp(3), 1, 0, 10), std::string(10, ' '));
  EXPECT_EQ(Indicator(InHelp(3)), kFirstIndicator);
  // 'C' on the first page (no references there) is ignored.
  EXPECT_EQ(InHelp(4), InHelp(3));
}

TEST_F(HelpWindowTest, PagingKeysInTheReferenceMenu) {
  Define(HelpFileOf({{1, "One", "^Two^ on one\n*P\n^One^ on two\n*E\n"}, {2, "Two", "two\n*E\n"}}));
  Help(1, {key::kPgUp, key::kPgDn, key::kPgDn, key::kPgUp, key::kEnd, key::kEsc});
  EXPECT_EQ(InHelp(1), InHelp(0));  // PgUp on the first page does not end the menu
  EXPECT_EQ(Inside(InHelp(2), 0, 0, 3), "One");
  EXPECT_EQ(Attribute(InHelp(2), kTop, kLeft), kBar);
  EXPECT_EQ(InHelp(3), InHelp(2));  // PgDn on the last page
  EXPECT_EQ(Inside(InHelp(4), 0, 0, 3), "Two");
}

TEST_F(HelpWindowTest, ChosenReferenceAttributesAreUsedWhenGiven) {
  Define(HelpFileOf({{1, "One", "a ^b^ ^c^\n*E\n"}}), 31, 52);
  Help(1, {key::kEsc});
  EXPECT_EQ(Attribute(InHelp(0), kTop, kLeft + 2), 52);
  EXPECT_EQ(Attribute(InHelp(0), kTop, kLeft + 4), 31);
}

TEST_F(HelpWindowTest, TheInterruptedKeyWaitGoesOnAndHelpDoesNotNest) {
  Define(HelpFileOf({{39, "Name", "name help\n*E\n"}}));
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  ui::MoveCursor(11, 33);
  ui::ShowCursor();
  ui::SetHelpCategory(39);
  terminal.Type("ab");
  terminal.Press({key::kF1, key::kF1, key::kEsc});
  terminal.Type("c");
  terminal.Press(key::kEnter);
  char name[15] = {};
  int result = -1;
  ASSERT_TRUE(Run([&] { result = ui::ReadString(name, 14); }));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(name), "abc");
  EXPECT_EQ(Text(12, 34, 4), "abc ");
  EXPECT_EQ(ui::WindowCount(), 1);
  const auto& frames = terminal.frames();
  ASSERT_EQ(frames.size(), 7u);  // a, b, F1, (help: F1, Esc), c, Enter
  EXPECT_EQ(Inside(frames[3], 0, 0, 9), "name help");
  EXPECT_EQ(frames[4], frames[3]);  // F1 inside help does nothing
}

// A source that notes how many windows were open when it was closed.
int windows_when_closed = -1;
std::string opened_bytes;
struct NotingSource : ui::MemoryByteSource {
  explicit NotingSource(std::span<const uint8_t> bytes) : ui::MemoryByteSource(bytes) {}
  ~NotingSource() override { windows_when_closed = ui::WindowCount(); }
};
std::unique_ptr<ui::ByteSource> OpenNoting(const char*) {
  return std::make_unique<NotingSource>(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(opened_bytes.data()), opened_bytes.size()));
}

TEST_F(HelpWindowTest, FileIsClosedBeforeTheWindowAndReadAfreshEachTime) {
  opened_bytes = HelpFileOf({{3, "Three", "three\n*E\n"}});
  ui::HelpDefinition definition;
  ui::SetHelpCategory(3);
  terminal.Press(key::kEsc);
  ASSERT_TRUE(Run([&] { ui::ShowHelpWindow(definition, OpenNoting); }));
  EXPECT_EQ(windows_when_closed, 1);  // the help window was still open
  EXPECT_EQ(ui::WindowCount(), 0);

  Define(HelpFileOf({{3, "Three", "before\n*E\n"}}));
  Help(3, {key::kEsc});
  directory_.Write("TULVEX.HLP", HelpFileOf({{3, "Three", "changed\n*E\n"}}));
  Help(3, {key::kEsc});
  EXPECT_EQ(Inside(terminal.frames()[2], 0, 0, 6), "before");
  EXPECT_EQ(Inside(terminal.frames()[5], 0, 0, 7), "changed");
}

TEST_F(HelpWindowTest, OverlongPagesLinesAndControlBytesStayInTheWindow) {
  std::string long_page;
  for (int i = 0; i < 20000; ++i) long_page += "line " + std::to_string(i) + " ^ref^\n";
  std::string bytes = std::string(100, 'w') + " ^x^\n" + "bell\a\x01\n";
  Define(HelpFileOf({{1, "Long", long_page + "*E\n"}, {2, "Wide", bytes + "*E\n"}}));
  Help(1, {key::kEsc});
  // The page scrolled; the window and what lies around it are intact.
  EXPECT_EQ(Text(InHelp(0), 3, 36, 8), "[ Help ]");
  EXPECT_EQ(InHelp(0).cells[21][8].character, 0xC0);
  EXPECT_EQ(Indicator(InHelp(0)), kBlankIndicator);
  Help(2, {key::kEsc});
  const ui::ScreenImage& wide = terminal.frames()[4];
  EXPECT_EQ(Inside(wide, 0, 0, 62), std::string(62, 'w'));
  EXPECT_EQ(Inside(wide, 1, 0, 17), std::string(17, 'w'));
  EXPECT_EQ(wide.cells[4][71].character, 0xB3);  // the border stays
  EXPECT_EQ(Inside(wide, 2, 0, 6), "bell\a\x01");
  EXPECT_EQ(terminal.beeps(), 0);
}

}  // namespace
