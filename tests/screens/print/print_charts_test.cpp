// The Charts screen: prompts, counts and what reaches the printer.
#include <gtest/gtest.h>

#include "screens/print/print_charts.h"
#include "support/print_test_support.h"
#include "support/captured_printer.h"

namespace {

using print_test::BlankChart;

class PrintChartsTest : public print_test::PrintTest {
 protected:
  // Types the count, Enter, and one key at the printer prompt.
  void RunCount(const char* count, int prompt_key = key::kEnter) {
    terminal.Type(count);
    terminal.Press(key::kEnter);
    terminal.Press(prompt_key);
    before = Screen();
    EXPECT_TRUE(Run(PrintCharts));
  }
  ui::ScreenImage before{};
};

TEST_F(PrintChartsTest, ScreenTextsPositionsAndAttributes) {
  before = Screen();
  terminal.Type("1");
  terminal.Press(key::kEnter);
  terminal.Press(key::kEnter);
  ASSERT_TRUE(Run(PrintCharts));
  const auto& frames = terminal.frames();
  ASSERT_EQ(frames.size(), 3u);

  const ui::ScreenImage& entry = frames[0];
  const std::string title = "<<< Print Blank Patch Charts >>>";
  EXPECT_EQ(Text(entry, 0, (80 - 32) / 2, 32), title);
  EXPECT_EQ(Attribute(entry, 0, (80 - 32) / 2), 78);
  EXPECT_EQ(Text(entry, 24, 24, 33), "[ F1 - Help ]  [ Esc / 0 - Exit ]");
  EXPECT_EQ(Attribute(entry, 24, 24), 78);
  EXPECT_EQ(Text(entry, 12, 17, 50), "Enter The Number Of Charts to Print (1 - 99): [  ]");
  EXPECT_EQ(Attribute(entry, 12, 17), 31);
  EXPECT_EQ(Attribute(entry, 12, 63), 31);  // the bracket
  EXPECT_EQ(Attribute(entry, 12, 64), 79);
  EXPECT_EQ(Attribute(entry, 12, 65), 79);
  EXPECT_EQ(entry.cursor_row, 12);
  EXPECT_EQ(entry.cursor_column, 64);

  const ui::ScreenImage& typed = frames[1];  // the digit echoes in the entry's attribute
  EXPECT_EQ(Text(typed, 12, 64, 1), "1");
  EXPECT_EQ(Attribute(typed, 12, 64), 79);

  const ui::ScreenImage& prompt = frames[2];  // the window was cleared for the prompt
  EXPECT_EQ(Text(prompt, 12, 1, 78),
            std::string(17, ' ') + "Set Up Your Printer.  Hit Any Key When Ready..." +
                std::string(14, ' '));
  EXPECT_EQ(Attribute(prompt, 12, 18), 31);
  EXPECT_EQ(terminal.beeps(), 1);

  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(Printed(), BlankChart());
}

TEST_F(PrintChartsTest, CountsOneAndTwoPrintThatManyChartsInOneRun) {
  for (int count : {1, 2}) {
    auto owned = std::make_unique<CapturedPrinter>();
    CapturedPrinter* captured = owned.get();
    SetPrinterDestination(std::move(owned));
    std::vector<std::string> counter, progress;
    std::vector<int> progress_attributes;
    captured->OnFormFeed([&] {
      counter.push_back(Text(14, 38, 2));
      progress.push_back(Text(12, 1, 78));
      progress_attributes.push_back(Attribute(12, 25));
    });
    RunCount(std::to_string(count).c_str());
    std::string expected;
    for (int i = 0; i < count; ++i) expected += BlankChart();
    EXPECT_EQ(captured->bytes(), expected) << count;
    EXPECT_EQ(captured->opens(), 1) << count;
    EXPECT_EQ(captured->closes(), 1) << count;
    EXPECT_EQ(counter, (count == 1 ? std::vector<std::string>{" 1"}
                                   : std::vector<std::string>{" 1", " 2"}));
    for (size_t i = 0; i < progress.size(); ++i) {
      EXPECT_EQ(progress[i], std::string(24, ' ') + "Printing Your Patch Chart(s)..." +
                                 std::string(23, ' '));
      EXPECT_EQ(progress_attributes[i], 159);
    }
    EXPECT_EQ(Screen(), before);
  }
}

// The key line offers Esc as the way out, so Esc at the printer prompt leaves without printing;
// every other key starts the run.
TEST_F(PrintChartsTest, EscAtThePrinterPromptLeavesWithoutPrinting) {
  RunCount("99", key::kEsc);
  EXPECT_EQ(terminal.beeps(), 1);  // the prompt was shown
  EXPECT_EQ(terminal.PendingKeys(), 0);
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(NothingPrinted());
  RunCount("1", key::ForCharacter('x'));
  EXPECT_EQ(Printed(), BlankChart());
}

// Esc typed while the charts go out ends the run as a failed one; other keys typed meanwhile
// stay for whatever reads keys next.
TEST_F(PrintChartsTest, EscWhileTheChartsGoOutEndsTheRun) {
  auto owned = std::make_unique<CapturedPrinter>();
  CapturedPrinter* captured = owned.get();
  SetPrinterDestination(std::move(owned));
  int form_feeds = 0;
  captured->OnFormFeed([&] {
    if (++form_feeds == 2) {
      terminal.TypeAhead(key::ForCharacter('q'));
      terminal.TypeAhead(key::kEsc);
    }
  });
  terminal.Type("99");
  terminal.Press({key::kEnter, key::kEnter, key::kEnter});  // the count, the prompt, the box
  before = Screen();
  ASSERT_TRUE(Run(PrintCharts));
  EXPECT_EQ(captured->bytes(), BlankChart() + BlankChart());
  EXPECT_EQ(captured->closes(), 1);
  EXPECT_EQ(Text(terminal.frames().back(), 13, 24, 34), "       Cannot Open Printer!       ");
  EXPECT_EQ(terminal.PendingKeys(), 0);
  EXPECT_EQ(Screen(), before);

  form_feeds = 0;
  captured->OnFormFeed([&] {
    if (++form_feeds == 1) terminal.TypeAhead(key::ForCharacter('q'));
  });
  RunCount("2");
  EXPECT_EQ(captured->runs().back(), BlankChart() + BlankChart());
  EXPECT_EQ(ui::ReadKey(), key::ForCharacter('q'));
}

TEST_F(PrintChartsTest, EmptyZeroAndEscLeaveWithoutThePrompt) {
  const char* entries[] = {"", "0", "00", "x", " 0"};
  for (const char* typed : entries) {
    terminal.Type(typed);
    terminal.Press(key::kEnter);
    before = Screen();
    size_t frames_before = terminal.frames().size();
    EXPECT_TRUE(Run(PrintCharts)) << '"' << typed << '"';
    EXPECT_EQ(terminal.frames().size() - frames_before, std::string(typed).size() + 1);
    EXPECT_EQ(Screen(), before);
  }
  terminal.Type("5");
  terminal.Press(key::kEsc);
  EXPECT_TRUE(Run(PrintCharts));
  EXPECT_EQ(terminal.beeps(), 0);  // no printer prompt rang
  EXPECT_TRUE(NothingPrinted());
}

TEST_F(PrintChartsTest, NegativeCountShowsThePromptAndPrintsNothing) {
  RunCount("-3");
  ASSERT_EQ(terminal.frames().size(), 4u);
  EXPECT_EQ(Text(terminal.frames()[3], 12, 18, 47),
            "Set Up Your Printer.  Hit Any Key When Ready...");
  EXPECT_TRUE(NothingPrinted());
  EXPECT_EQ(Screen(), before);
}

}  // namespace
