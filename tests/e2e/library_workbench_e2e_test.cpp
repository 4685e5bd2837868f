// build/tulvex-library's browser in libvterm: the compare view (Alt-C) on two marks, heard on the
// simulated instrument and closed by a new size; the lists box (Alt-L) making a list of a mark
// and opening it; the note (Alt-N) written, shown in the pane and found by comment:.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tool_run.h"
#include "vterm_session.h"

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
const std::string kAltC = "\x1b" "c", kAltL = "\x1b" "l", kAltN = "\x1b" "n";

class LibraryWorkbenchTest : public ScratchFolderTest {
 protected:
  // A bank of 100 patches named "Sound n", each record of its own, imported with the program's
  // own import.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    std::ofstream bank(Path("bank.TVX"), std::ios::binary);
    for (int n = 0; n < 100; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "Sound %-4d", n);
      bank.write(name, 10);
      for (int i = 0; i < 32; ++i) bank.put(static_cast<char>(i < 2 ? (i == 0 ? n % 16 : n / 16) : (n + i) % 16));
    }
    bank.close();
    std::string command = kLibraryTool + " --library " + Path("library.sqlite") + " import " +
                          Path("bank.TVX") + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void Quit(VtermSession& session) {
    session.Send(keys::kF10);
    int status = session.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
};

TEST_F(LibraryWorkbenchTest, TwoMarksComparedHeardAOnTheInstrumentThenB) {
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "sim"});
  ASSERT_TRUE(session.WaitForText("100 sounds", 23, 10000)) << session.ScreenText();
  session.Send("\t\t");
  ASSERT_TRUE(session.WaitForText("2 marked", 23)) << session.ScreenText();
  session.Send(kAltC);
  ASSERT_TRUE(session.WaitForText("<<< Compare >>>", 0)) << session.ScreenText();
  EXPECT_NE(session.Row(1).find("Sound 0"), std::string::npos) << session.ScreenText();
  EXPECT_NE(session.Row(1).find("Sound 1"), std::string::npos) << session.ScreenText();
  EXPECT_NE(session.Row(2).find("of 38 differ"), std::string::npos) << session.ScreenText();
  EXPECT_NE(session.Row(3).find("VCF Envelope A"), std::string::npos) << session.ScreenText();
  // Enter: A on the instrument until a key, then B until another.
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("[ Audition ]", -1, 10000)) << session.ScreenText();
  EXPECT_NE(session.ScreenText().find("Sound 0"), std::string::npos);
  session.Send(" ");
  session.Pump(300);
  ASSERT_TRUE(session.WaitForText("[ Audition ]", -1, 10000)) << session.ScreenText();
  session.Send(" ");
  ASSERT_TRUE(session.WaitForText("Esc Back", 23, 10000)) << session.ScreenText();
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("2 marked", 23)) << session.ScreenText();

  // Open again, then a new size: the view closes, the browser is drawn whole at the new size.
  session.Send(kAltC);
  ASSERT_TRUE(session.WaitForText("<<< Compare >>>", 0)) << session.ScreenText();
  session.Resize(30, 100);
  ASSERT_TRUE(session.WaitForText("2 marked", 28)) << session.ScreenText();
  session.Pump(200);
  EXPECT_EQ(session.ScreenText().find("Compare"), std::string::npos) << session.ScreenText();
  Quit(session);
}

TEST_F(LibraryWorkbenchTest, AMarkKeptInANewListWhichThenOpens) {
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "none"});
  ASSERT_TRUE(session.WaitForText("100 sounds", 23, 10000)) << session.ScreenText();
  session.Send(keys::kDown);
  session.Send("\t");
  ASSERT_TRUE(session.WaitForText("1 marked", 23)) << session.ScreenText();
  session.Send(kAltL);
  ASSERT_TRUE(session.WaitForText("[ Lists ]")) << session.ScreenText();
  EXPECT_NE(session.ScreenText().find("No lists yet"), std::string::npos) << session.ScreenText();
  session.Send("n");
  ASSERT_TRUE(session.WaitForText("[ New List ]")) << session.ScreenText();
  session.Send("Keepers\r");
  ASSERT_TRUE(session.WaitForText("keepers          1 sound")) << session.ScreenText();
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Search: list:keepers", 1)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("1 listed", 23)) << session.ScreenText();
  EXPECT_NE(session.Row(3).find("Sound 1 "), std::string::npos) << session.ScreenText();
  Quit(session);
}

TEST_F(LibraryWorkbenchTest, ANoteWrittenShownAndFound) {
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "none"});
  ASSERT_TRUE(session.WaitForText("100 sounds", 23, 10000)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("Note: (none)", 18)) << session.ScreenText();
  session.Send(kAltN);
  ASSERT_TRUE(session.WaitForText("[ Author Of 1 Sound ]")) << session.ScreenText();
  session.Send("Jo Bloggs\r");
  ASSERT_TRUE(session.WaitForText("[ Comment Of 1 Sound ]")) << session.ScreenText();
  session.Send("warm, for slow songs\r");
  ASSERT_TRUE(session.WaitForText("Note changed on 1 sound", 23)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("Note: warm, for slow songs (Jo Bloggs)", 18)) << session.ScreenText();
  session.Send("comment:slow");
  ASSERT_TRUE(session.WaitForText("1 listed", 23)) << session.ScreenText();
  EXPECT_NE(session.Row(3).find("Sound 0 "), std::string::npos) << session.ScreenText();
  Quit(session);
}

}  // namespace
