// build/tulvex-library without a subcommand in libvterm through a pseudo-terminal: a user types
// three letters, marks ten sounds, sends them to programs 50-59 of the simulated instrument (told
// first that nobody knows what they hold, verified after), reads the help and quits; a new size
// closes an open prompt; a library that cannot be opened stops before the screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tool_run.h"
#include "vterm_session.h"

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
const std::string kF8 = "\x1b[19~";

class LibraryBrowserTest : public ScratchFolderTest {
 protected:
  // A .TVX bank of 100 patches named "Sound n", each record of its own, imported with the
  // program's own import.
  void MakeLibrary() {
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

};

TEST_F(LibraryBrowserTest, ThreeLettersTenMarksAndProgramsFiftyToFiftyNine) {
  MakeLibrary();
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "sim"});
  ASSERT_TRUE(session.WaitForText("100 sounds", 23, 10000)) << session.ScreenText();
  session.Send("sou");
  ASSERT_TRUE(session.WaitForText("Search: sou", 1)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("Sound 0", 3)) << session.ScreenText();
  for (int i = 0; i < 10; ++i) session.Send("\t");
  ASSERT_TRUE(session.WaitForText("10 marked", 23)) << session.ScreenText();
  session.Send(kF8);
  ASSERT_TRUE(session.WaitForText("From Program")) << session.ScreenText();
  session.Send("50\r");
  ASSERT_TRUE(session.WaitForText("Programs 50-59 Will Be Overwritten! Are You Sure?"))
      << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("Programs 50-59 Now Hold: unknown: no snapshot")) << session.ScreenText();
  session.Send("y");
  ASSERT_TRUE(session.WaitForText("10 sounds sent: Programs 50-59, verified 10 of 10", 23, 10000))
      << session.ScreenText();

  // F1 shows the browser's own help, Esc goes back to the list.
  session.Send(keys::kF1);
  ASSERT_TRUE(session.WaitForText("The Library Browser")) << session.ScreenText();
  session.Send(keys::kEsc);
  session.Pump(200);
  EXPECT_NE(session.Row(1).find("Search: sou"), std::string::npos) << session.ScreenText();

  session.Send(keys::kF10);
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Unlike tulvex, the browser takes the whole terminal, follows its new sizes, and on one smaller
// than 80 x 25 says so as tulvex does.
TEST_F(LibraryBrowserTest, TheWholeTerminalAtEverySize) {
  MakeLibrary();
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "none"}, 40, 120);
  ASSERT_TRUE(session.WaitForText("100 sounds", 38, 10000)) << session.ScreenText();
  session.Pump(200);
  // The names after the border (three bytes of UTF-8), the marks, the id and a blank.
  auto expect_list = [&](int lines) {
    for (int line = 0; line < lines; ++line)
      EXPECT_EQ(session.Row(3 + line).find("Sound "), 3u + 11u) << line << "\n" << session.ScreenText();
    EXPECT_EQ(session.Row(3 + lines).find("Names\xE2\x94\x82"), 3u) << session.ScreenText();
  };
  expect_list(28);
  EXPECT_NE(session.Row(39).find("F10=Quit"), std::string::npos) << session.ScreenText();

  session.Resize(20, 70);
  ASSERT_TRUE(session.WaitForText("This terminal is 70 x 20.", 0)) << session.ScreenText();
  EXPECT_NE(session.Row(1).find("Tulvex needs at least 80 x 25: please enlarge it."), std::string::npos);
  session.Resize(30, 100);
  ASSERT_TRUE(session.WaitForText("100 sounds", 28)) << session.ScreenText();
  session.Pump(200);
  expect_list(18);
  EXPECT_NE(session.Row(29).find("F10=Quit"), std::string::npos) << session.ScreenText();
  EXPECT_EQ(session.Row(0).find("This terminal"), std::string::npos) << session.ScreenText();

  session.Send("sou");
  ASSERT_TRUE(session.WaitForText("Search: sou", 1)) << session.ScreenText();
  session.Pump(200);
  EXPECT_EQ(session.CursorRow(), 1);
  EXPECT_EQ(session.CursorColumn(), 1 + 8 + 3);
  // The help stands in the middle: two rows and ten columns further than on 80 x 25.
  session.Send(keys::kF1);
  ASSERT_TRUE(session.WaitForText("[ Help ]", 3 + 2)) << session.ScreenText();
  // Its corner in column 8 + 10: after the frame's border (three bytes) and 17 cells.
  EXPECT_EQ(session.Row(5).find("\u250c"), 3u + 17u) << session.ScreenText();
  session.Send(keys::kEsc);
  session.Pump(200);
  session.Send(keys::kF10);
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A new size while a prompt is open: the prompt closes and the browser is drawn whole at the
// new size, where the keys go to the search line again.
TEST_F(LibraryBrowserTest, ANewSizeClosesAnOpenPrompt) {
  MakeLibrary();
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "none"}, 30, 100);
  ASSERT_TRUE(session.WaitForText("100 sounds", 28, 10000)) << session.ScreenText();
  session.Send("\x1bOQ");  // F2
  ASSERT_TRUE(session.WaitForText("[ Tags Of 1 Sound ]")) << session.ScreenText();
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText("100 sounds", 23)) << session.ScreenText();
  session.Pump(200);
  EXPECT_EQ(session.ScreenText().find("Tags Of"), std::string::npos) << session.ScreenText();
  EXPECT_NE(session.Row(24).find("F10=Quit"), std::string::npos) << session.ScreenText();
  session.Send("sou");
  ASSERT_TRUE(session.WaitForText("Search: sou", 1)) << session.ScreenText();
  session.Send(keys::kF10);
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// On first use the browser makes the library and its first screen says how to fill it.
TEST_F(LibraryBrowserTest, TheFirstStartMakesAnEmptyLibrary) {
  const std::string library = Path("new/library.sqlite");
  VtermSession session(kLibraryTool, {"--library", library, "--midi", "none"});
  ASSERT_TRUE(session.WaitForText("This library holds no sounds yet")) << session.ScreenText();
  session.Send(keys::kF10);
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(library));
}

TEST_F(LibraryBrowserTest, ALibraryThatCannotBeOpenedGivesOneLineBeforeTheScreen) {
  // A folder where the library should be.
  std::filesystem::create_directory(Path("folder.sqlite"));
  VtermSession session(kLibraryTool, {"--library", Path("folder.sqlite"), "--midi", "none"});
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(session.ScreenText().find("tulvex-library: " + Path("folder.sqlite") + ": a folder"), std::string::npos)
      << session.ScreenText();
  EXPECT_EQ(session.ScreenText().find("Search:"), std::string::npos);
}

}  // namespace
