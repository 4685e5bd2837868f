// F1 in the built program, in a real terminal emulator: the help window from "TULVEX.HLP" in the
// directory the program runs in, its pages, and the menu coming back.
#include <gtest/gtest.h>

#include "ui/help_fixtures.h"
#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";
constexpr int kRed = 1, kBrightWhite = 15, kYellow = 11;

TEST(HelpEndToEnd, F1ShowsTheHighlightedEntrysHelpAndEscTakesItAway) {
  help_test::ScratchDirectory directory;
  directory.Write("TULVEX.HLP",
                  help_test::HelpFileOf({{40, "Receive", "Receive help text\n*P\nSecond page\n*E\n"},
                                         {41, "Upload", "Upload help text\n*E\n"}}));
  VtermSession session(kProgram, {"--midi", "none"}, 25, 80, "xterm-256color", directory.path());
  ASSERT_TRUE(session.WaitForText("Quit", 19)) << session.ScreenText();
  session.Send(keys::kF1);
  ASSERT_TRUE(session.WaitForText("[ Help ]", 3)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("Receive help text", 4)) << session.ScreenText();
  EXPECT_EQ(session.Foreground(4, 9), kBrightWhite);
  EXPECT_EQ(session.Background(4, 9), kRed);
  EXPECT_EQ(session.Foreground(3, 36), kYellow);
  EXPECT_NE(session.Row(21).find("PgDn"), std::string::npos);
  session.Send("\x1b[6~");  // PgDn
  ASSERT_TRUE(session.WaitForText("Second page", 4)) << session.ScreenText();
  EXPECT_NE(session.Row(21).find("PgUp"), std::string::npos);
  session.Send(keys::kEsc);
  session.Pump(300);
  EXPECT_EQ(session.Row(3).find("[ Help ]"), std::string::npos) << session.ScreenText();
  // The menu is still there and takes keys: Down, then F1 shows Upload's help.
  session.Send("\x1bOB");  // Down, as xterm sends it in keypad mode
  session.Pump(100);
  session.Send(keys::kF1);
  ASSERT_TRUE(session.WaitForText("Upload help text", 4)) << session.ScreenText();
  session.Send(keys::kEsc);
  session.Pump(200);
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12));
  session.Send("y");
  EXPECT_NE(session.WaitForExit(), -1);
}

// Started in the folder that holds the shipped help file.
TEST(HelpEndToEnd, TheShippedHelpFileFromTheDataDirectory) {
  const std::string data = std::string(TULVEX_SOURCE_DIR) + "/data";
  VtermSession session(kProgram, {"--midi", "none"}, 25, 80, "xterm-256color", data);
  ASSERT_TRUE(session.WaitForText("Quit", 19)) << session.ScreenText();
  session.Send(keys::kF1);
  ASSERT_TRUE(session.WaitForText("[ Help ]", 3)) << session.ScreenText();
  session.Pump(200);
  EXPECT_EQ(session.ScreenText().find("not found"), std::string::npos) << session.ScreenText();
  EXPECT_EQ(session.ScreenText().find("No help category"), std::string::npos);
  EXPECT_NE(session.Row(4).find("Receive"), std::string::npos) << session.ScreenText();
}

// Started from its build tree in a folder without a help file (as `make run` starts it in run/),
// the program shows the help of the source tree it was built from.
TEST(HelpEndToEnd, FromTheBuildTreeInAnEmptyFolderTheSourceTreesHelp) {
  help_test::ScratchDirectory directory;
  VtermSession session(kProgram, {"--midi", "none"}, 25, 80, "xterm-256color", directory.path());
  ASSERT_TRUE(session.WaitForText("Quit", 19)) << session.ScreenText();
  session.Send(keys::kF1);
  ASSERT_TRUE(session.WaitForText("[ Help ]", 3)) << session.ScreenText();
  session.Pump(200);
  EXPECT_EQ(session.ScreenText().find("not found"), std::string::npos) << session.ScreenText();
  EXPECT_NE(session.Row(4).find("Receive"), std::string::npos) << session.ScreenText();
  session.Send(keys::kEsc);
  session.Pump(100);
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Quit The Program? [Y,n]:", 12));
  session.Send("y");
  EXPECT_NE(session.WaitForExit(), -1);
}

}  // namespace
