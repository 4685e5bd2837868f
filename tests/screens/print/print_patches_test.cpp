// The Print screen: the name list, the From and To entries and the filled charts it prints.
#include <gtest/gtest.h>

#include <cstring>

#include "screens/print/print_patches.h"
#include "support/print_test_support.h"
#include "support/captured_printer.h"

namespace {

using print_test::FilledChart;
using print_test::kValueLines;

class PrintPatchesTest : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    std::memcpy(PatchBank.names[0].data(), "First", 6);
    std::memcpy(PatchBank.names[5].data(), "Five", 5);
    std::memcpy(PatchBank.names[19].data(), "Nineteen", 9);
    std::memcpy(PatchBank.names[20].data(), "Twenty", 7);
    std::memcpy(PatchBank.names[99].data(), "LastPatch!", 11);
    // Patch 5: OSC A pulse width 127; patch 99: unison on.
    PatchBank.records[5][0] = 15;
    PatchBank.records[5][1] = 7;
    PatchBank.records[99][31] = 8;
  }
  // Types From and To, each with Enter, and a key at the printer prompt when one is wanted.
  void RunRange(const char* from, const char* to, bool prompt = true) {
    terminal.Type(from);
    terminal.Press(key::kEnter);
    if (to != nullptr) {
      terminal.Type(to);
      terminal.Press(key::kEnter);
    }
    if (prompt) terminal.Press(key::kEnter);
    before = Screen();
    EXPECT_TRUE(Run(PrintPatches));
    EXPECT_EQ(Screen(), before);
  }
  static std::string Chart(const char* name_cells, int parameter, int value) {
    std::array<int, 38> values{};
    if (parameter != 0) values[parameter - 1] = value;
    return FilledChart(name_cells, values, kValueLines);
  }
  ui::ScreenImage before{};
};

TEST_F(PrintPatchesTest, ScreenTextsPositionsAndAttributes) {
  RunRange("5", "5");
  const auto& frames = terminal.frames();
  ASSERT_EQ(frames.size(), 5u);
  const ui::ScreenImage& from = frames[0];
  const std::string title = "<<< Print Patches From The Current Bank >>>";
  EXPECT_EQ(Text(from, 0, (80 - 43) / 2, 43), title);
  EXPECT_EQ(Attribute(from, 0, (80 - 43) / 2), 78);
  EXPECT_EQ(Text(from, 24, 26, 29), "[ F1 - Help ]  [ Esc - Exit ]");
  EXPECT_EQ(Attribute(from, 24, 26), 78);
  // The name list: patch 20 x j + r on window row r + 1, column 2 + 15 x j.
  EXPECT_EQ(Text(from, 2, 3, 13), " 0)First     ");
  EXPECT_EQ(Text(from, 7, 3, 13), " 5)Five      ");
  EXPECT_EQ(Text(from, 21, 3, 13), "19)Nineteen  ");
  EXPECT_EQ(Text(from, 2, 18, 13), "20)Twenty    ");
  EXPECT_EQ(Text(from, 21, 63, 13), "99)LastPatch!");
  std::string second_row;  // patches 1, 21, 41, 61, 81, all without names
  for (int n : {1, 21, 41, 61, 81}) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d)", n);
    second_row += std::string("  ") + number + std::string(10, ' ');
  }
  EXPECT_EQ(Text(from, 3, 1, 78), second_row + "   ");
  EXPECT_EQ(Attribute(from, 21, 63), 31);
  EXPECT_EQ(Text(from, 22, 24, 34), "Print Patches From  [  ]  To  [  ]");
  EXPECT_EQ(Attribute(from, 22, 24), 31);
  EXPECT_TRUE(from.cursor_visible);
  EXPECT_EQ(from.cursor_row, 22);
  EXPECT_EQ(from.cursor_column, 45);

  const ui::ScreenImage& to = frames[2];
  EXPECT_EQ(Text(to, 22, 45, 1), "5");
  EXPECT_EQ(Attribute(to, 22, 45), 79);
  EXPECT_EQ(to.cursor_column, 55);

  const ui::ScreenImage& prompt = frames[4];
  EXPECT_EQ(Text(prompt, 22, 1, 78),
            std::string(16, ' ') + "Set Up Your Printer.  Hit Any Key When Ready..." +
                std::string(15, ' '));
  EXPECT_EQ(Attribute(prompt, 22, 1), 31);
  EXPECT_EQ(Text(prompt, 2, 3, 13), " 0)First     ");  // only the entry row was cleared
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(PrintPatchesTest, ProgressLineWhilePrinting) {
  auto owned = std::make_unique<CapturedPrinter>();
  CapturedPrinter* captured = owned.get();
  SetPrinterDestination(std::move(owned));
  std::string progress;
  int attribute = 0;
  captured->OnFormFeed([&] {
    progress = Text(22, 1, 78);
    attribute = Attribute(22, 29);
  });
  RunRange("0", "2");
  EXPECT_EQ(progress, std::string(28, ' ') + "Printing Your Patches..." + std::string(26, ' '));
  EXPECT_EQ(attribute, 159);
  EXPECT_EQ(captured->opens(), 1);
  ASSERT_EQ(captured->runs().size(), 1u);
  EXPECT_EQ(captured->runs()[0], Chart("First     ", 0, 0) + Chart("          ", 0, 0) +
                                     Chart("          ", 0, 0));
}

TEST_F(PrintPatchesTest, RangesAndBadNumbers) {
  struct Case {
    const char* from;
    const char* to;  // nullptr: the screen ends at From
    bool prompt;
    std::string printed;
  };
  const Case cases[] = {
      {"5", "5", true, Chart("Five      ", 17, 127)},
      {"99", "99", true, Chart("LastPatch!", 5, 1)},
      {" 4", "5 ", true, Chart("          ", 0, 0) + Chart("Five      ", 17, 127)},
      {"10", "3", true, ""},
      {"-1", nullptr, false, ""},
      {"3", "-2", false, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(output);
    terminal.Type(c.from);
    terminal.Press(key::kEnter);
    if (c.to != nullptr) {
      terminal.Type(c.to);
      terminal.Press(key::kEnter);
    }
    terminal.Press(key::kEnter);  // at the printer prompt, or dismissing the error box
    before = Screen();
    EXPECT_TRUE(Run(PrintPatches)) << c.from;
    EXPECT_EQ(Screen(), before) << c.from;
    EXPECT_EQ(terminal.PendingKeys(), 0) << c.from;
    const ui::ScreenImage& last = terminal.frames().back();
    if (c.prompt) {
      EXPECT_EQ(Text(last, 22, 17, 20), "Set Up Your Printer.") << c.from;
    } else {
      EXPECT_EQ(Text(last, 18, 55, 9), "[ Error ]") << c.from;
      EXPECT_EQ(Text(last, 19, 42, 36), "Incorrect Patch Number! Try Again...") << c.from;
    }
    if (c.printed.empty()) {
      EXPECT_TRUE(NothingPrinted()) << c.from;
    } else {
      EXPECT_EQ(Printed(), c.printed) << c.from;
    }
  }
}

TEST_F(PrintPatchesTest, EscAtEitherEntryLeavesWithoutPrinting) {
  terminal.Press(key::kEsc);
  before = Screen();
  EXPECT_TRUE(Run(PrintPatches));
  EXPECT_EQ(Screen(), before);
  terminal.Type("1");
  terminal.Press({key::kEnter, key::kEsc});
  EXPECT_TRUE(Run(PrintPatches));
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_TRUE(NothingPrinted());
}

TEST_F(PrintPatchesTest, EscAtThePrinterPromptLeavesWithoutPrinting) {
  terminal.Type("0");
  terminal.Press(key::kEnter);
  terminal.Type("99");
  terminal.Press({key::kEnter, key::kEsc});
  before = Screen();
  EXPECT_TRUE(Run(PrintPatches));
  EXPECT_EQ(Text(terminal.frames().back(), 22, 17, 20), "Set Up Your Printer.");
  EXPECT_EQ(terminal.PendingKeys(), 0);
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(NothingPrinted());
}

TEST_F(PrintPatchesTest, AnEmptyBankStillPrints) {
  PatchBank = PatchBankData{};
  RunRange("0", "0");
  EXPECT_EQ(Printed(), Chart("          ", 0, 0));
}

}  // namespace
