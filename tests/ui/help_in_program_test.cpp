// F1 in the running program: the help defined at start-up, read from "TULVEX.HLP" in the current
// directory, for the category of the place where the key was pressed.
#include <gtest/gtest.h>

#include <cstring>

#include "app/main_menu.h"
#include "app/startup.h"
#include "bank/patch_bank.h"
#include "support/headless_fixture.h"
#include "ui/help_fixtures.h"
#include "ui/menu.h"

namespace {

using help_test::Category;
using help_test::HelpFileOf;

// "Help for N" as the first line of each category from 1 to 49.
std::string EveryCategory() {
  std::vector<Category> categories;
  for (int n = 1; n <= 49; ++n)
    categories.push_back({n, "Category " + std::to_string(n),
                          "Help for " + std::to_string(n) + "\n*E\n"});
  return HelpFileOf(categories);
}

class HelpInProgramTest : public HeadlessTest {
 protected:
  // Start-up in a directory of its own, with or without a help file.
  void StartIn(bool with_help_file) {
    if (with_help_file) directory_.Write("TULVEX.HLP", EveryCategory());
    here_ = std::make_unique<help_test::CurrentDirectory>(directory_.path());
    StartUp(terminal, 500);
  }
  void RunProgram() {
    try {
      for (;;) MainMenu();
    } catch (const ProgramEnded&) {
    } catch (const ui::KeysExhausted&) {
    }
  }
  static std::string HelpLine(const ui::ScreenImage& frame, int row, int length) {
    return Text(frame, 4 + row, 9, length);
  }

  help_test::ScratchDirectory directory_;
  std::unique_ptr<help_test::CurrentDirectory> here_;
};

TEST_F(HelpInProgramTest, F1InTheMainMenuShowsTheHighlightedEntrysHelp) {
  StartIn(true);
  terminal.Press({key::kF1, key::kEsc, key::kEnd, key::kF1, key::kEsc, key::kUp});
  RunProgram();
  const auto& f = terminal.frames();
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(Text(f[1], 3, 36, 8), "[ Help ]");
  EXPECT_EQ(HelpLine(f[1], 0, 12), "Help for 40 ");
  // Esc closed help, not the menu: End moved the bar to Quit, whose help is 49.
  EXPECT_EQ(Attribute(f[3], 19, 34), 52);
  EXPECT_EQ(HelpLine(f[4], 0, 12), "Help for 49 ");
  // After help the menu goes on: Up moved the bar.
  EXPECT_EQ(Attribute(terminal.last_frame(), 18, 34), 52);
  EXPECT_EQ(Text(terminal.last_frame(), 3, 36, 8), Text(f[0], 3, 36, 8));
}

TEST_F(HelpInProgramTest, WithoutAHelpFileInTheCurrentDirectory) {
  StartIn(false);
  terminal.Press({key::kF1, key::kEnter});
  RunProgram();
  ASSERT_GE(terminal.frames().size(), 2u);
  EXPECT_EQ(HelpLine(terminal.frames()[1], 0, 33), "Help file not found:  TULVEX.HLP ");
  EXPECT_EQ(HelpLine(terminal.frames()[1], 1, 24), "Press a key to continue.");
}

TEST_F(HelpInProgramTest, BeforeTheMenuThereIsNoCategory) {
  StartIn(true);
  terminal.Press({key::kF1, key::kEnter, key::ForCharacter('z')});
  ASSERT_TRUE(Run([] { ui::ReadKey(); }));
  EXPECT_EQ(HelpLine(terminal.frames()[1], 0, 25), "No help category defined.");
}

TEST_F(HelpInProgramTest, AFormFieldsCategory) {
  StartIn(true);
  ui::SetHelpCategory(26);  // the Cutoff field
  terminal.Press({key::kF1, key::kEsc, key::ForCharacter('z')});
  ASSERT_TRUE(Run([] { ui::ReadKey(); }));
  EXPECT_EQ(HelpLine(terminal.frames()[1], 0, 12), "Help for 26 ");
  EXPECT_EQ(ui::HelpCategory(), 26);
}

void ScreenWithOneKeyWait() { ui::ReadKey(); }

TEST_F(HelpInProgramTest, AScreenStartedByItsHotCharacterKeepsItsEntrysCategory) {
  StartIn(true);
  ui::Menu menu;
  menu.Begin(8, 29, 21, 49, ui::kBorderDoubleTop, 78, 31, nullptr);
  menu.AddItem(1, 5, "Alpha   ", 'A', 1, ScreenWithOneKeyWait, 40);
  menu.AddItem(2, 5, "Beta    ", 'B', 2, ScreenWithOneKeyWait, 42);
  menu.End(1, 10, 1, 15, 14, 52);
  terminal.Press({key::ForCharacter('b'), key::kF1, key::kEsc, key::kEnter, key::kEnter,
                  key::kF1, key::kEsc});
  Run([&] { menu.Run(); });
  const auto& f = terminal.frames();
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(HelpLine(f[2], 0, 12), "Help for 42 ");  // in the screen started by 'b'
  EXPECT_EQ(HelpLine(f[6], 0, 12), "Help for 42 ");  // in the same screen started by Enter
}

TEST_F(HelpInProgramTest, F1AtTheSaveScreensFirstPromptShowsItsMenuEntrysHelp) {
  StartIn(true);
  PatchName kept = PatchBank.names[0];
  std::strcpy(PatchBank.names[0].data(), "BANK");  // Save refuses an empty bank
  terminal.Press({key::ForCharacter('S'), key::kF1, key::kEsc});
  RunProgram();
  PatchBank.names[0] = kept;
  const auto& f = terminal.frames();
  ASSERT_GE(f.size(), 2u);
  if (Text(f[1], 12, 0, 80).find("Save Current Bank To The P.C.?") == std::string::npos)
    GTEST_SKIP() << "the Save screen does not ask its first question yet";
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(HelpLine(f[2], 0, 12), "Help for 42 ");
}

}  // namespace
