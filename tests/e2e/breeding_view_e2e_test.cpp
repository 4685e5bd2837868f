// The library browser's breeding view in libvterm through a pseudo-terminal: two pads marked,
// Alt-B, a child heard, children kept and one "less like this", a second generation, back and forth, a new
// amount, one child saved under a typed name; the saved sound's lineage read back with show. Esc
// leaves without saving.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/sound_device.h"
#include "tool_run.h"
#include "vterm_session.h"

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
const std::string kAltB = "\x1b" "b";
const std::string kRight = "\x1bOC";  // application cursor mode

class BreedingViewTest : public ScratchFolderTest {
 protected:
  // Two pads and a bass in a .TVX bank (name, then 32 record bytes), imported.
  void MakeLibrary() {
    std::ofstream bank(Path("pads.TVX"), std::ios::binary);
    const char* names[] = {"Warm Pad  ", "Glass Pad ", "Deep Bass "};
    for (int n = 0; n < 3; ++n) {
      bank.write(names[n], 10);
      for (int i = 0; i < 32; ++i) bank.put(static_cast<char>((n * 5 + i * 3) % 16));
    }
    bank.close();
    ToolRun run = RunTool(kLibraryTool, {"--library", Path("library.sqlite"), "import", Path("pads.TVX")}, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  ToolRun Library(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--library", Path("library.sqlite")});
    return RunTool(kLibraryTool, arguments, directory_);
  }
};

TEST_F(BreedingViewTest, FromTwoPadsToANamedChild) {
  MakeLibrary();
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "sim"});
  ASSERT_TRUE(session.WaitForText("3 sounds", 23, 10000)) << session.ScreenText();
  session.Send("pad");
  ASSERT_TRUE(session.WaitForText("2 listed", 23)) << session.ScreenText();
  session.Send("\t\t");
  ASSERT_TRUE(session.WaitForText("2 marked", 23)) << session.ScreenText();

  session.Send(kAltB);
  ASSERT_TRUE(session.WaitForText("Generation 1  from 2 sounds, away from 0  mutation 25 %", 1))
      << session.ScreenText();
  // Eight children on 80 columns, four to a row, each named from its parents.
  for (int row : {2, 12}) {
    std::string line = session.Row(row);
    size_t found = 0, at = 0;
    while ((at = line.find(" x ", at)) != std::string::npos) ++found, ++at;
    EXPECT_EQ(found, 4u) << row << "\n" << session.ScreenText();
  }
  EXPECT_NE(session.Row(2).find("Gl x War 1"), std::string::npos) << session.ScreenText();
  // Enter hears the child on the (simulated) instrument until a key is pressed.
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Hit Any Key")) << session.ScreenText();
  session.Send("q");
  ASSERT_TRUE(session.WaitForText("Gl x War 1", 23)) << session.ScreenText();

  // Keep the first two, the third less like this, breed again.
  session.Send(" ");
  session.Send(kRight);
  session.Send(" ");
  session.Send(kRight);
  session.Send("x");
  ASSERT_TRUE(session.WaitForText("kept 2  less like 1", 1)) << session.ScreenText();
  session.Send("g");
  ASSERT_TRUE(session.WaitForText("Generation 2  from 2 sounds, away from 1", 1)) << session.ScreenText();
  session.Send("u");
  ASSERT_TRUE(session.WaitForText("Generation 1  from 2 sounds, away from 0  mutation 25 %  kept 2", 1))
      << session.ScreenText();
  session.Send("m");
  ASSERT_TRUE(session.WaitForText("mutation 50 %", 1)) << session.ScreenText();
  session.Send("g");
  ASSERT_TRUE(session.WaitForText("Generation 2  from 2 sounds, away from 1  mutation 50 %", 1))
      << session.ScreenText();

  // One child kept and saved under a name of its own.
  session.Send(keys::kDown);
  session.Send(" ");
  session.Send("s");
  ASSERT_TRUE(session.WaitForText("Name (Enter keeps the parents' names):")) << session.ScreenText();
  session.Send("New Pad\r");
  ASSERT_TRUE(session.WaitForText("Saved 1 sound from generation 2 (and ", 23)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("New Pad", -1)) << session.ScreenText();

  // Alt-B again and Esc: nothing more in the library.
  session.Send(kAltB);
  ASSERT_TRUE(session.WaitForText("Generation 1", 1)) << session.ScreenText();
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Left the breeding view; nothing saved", 23)) << session.ScreenText();
  session.Send(keys::kF10);
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  ToolRun found = Library({"search", "new", "pad"});
  ASSERT_EQ(found.status, 0) << found.err;
  ASSERT_NE(found.out.find("New Pad"), std::string::npos) << found.out;
  ToolRun shown = Library({"show", found.out.substr(0, 8)});
  EXPECT_NE(shown.out.find("Made by: breed 50 %, seed "), std::string::npos) << shown.out;
  // Its parents are the two kept children of the first generation, saved hidden beside it.
  EXPECT_NE(shown.out.find("Parents: "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("Bred away from: "), std::string::npos) << shown.out;
  ToolRun all = Library({"search", "hidden:1"});
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 2) << all.out;
  ToolRun stats = Library({"stats"});
  EXPECT_NE(stats.out.find("sounds:    6\n"), std::string::npos) << stats.out;
}

// Without an instrument Enter and Alt-P play the child on the software voice; a new size while
// the view is open draws the grid again at that size, and after Esc the browser whole at it.
TEST_F(BreedingViewTest, WithoutAnInstrumentTheVoiceAndANewSize) {
  MakeLibrary();
  const auto device = DefaultSoundDevice::WritingTo(Path("asound.conf"), Path("played.raw"));
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "none"});
  ASSERT_TRUE(session.WaitForText("3 sounds", 23, 10000)) << session.ScreenText();
  session.Send(kAltB);
  ASSERT_TRUE(session.WaitForText("Generation 1  from 1 sound", 1)) << session.ScreenText();
  // Enter hears the child on the software voice, and the keys go on being read.
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Playing Deep Bas 1 on the model (an approximation)", 23)) << session.ScreenText();
  for (int i = 0; i < 100 && FileBytes(Path("played.raw")).empty(); ++i) session.Pump(20);
  EXPECT_FALSE(FileBytes(Path("played.raw")).empty());
  session.Send(kRight);
  session.Send("\x1bp");
  ASSERT_TRUE(session.WaitForText("Playing Deep Bas 2 on the model (an approximation)", 23)) << session.ScreenText();
  session.Resize(40, 120);
  ASSERT_TRUE(session.WaitForText("Esc=Leave", 39)) << session.ScreenText();
  session.Pump(200);
  // The generation keeps its eight children, shown in the wider grid.
  EXPECT_NE(session.Row(1).find("Generation 1"), std::string::npos) << session.ScreenText();
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Left the breeding view; nothing saved", 38)) << session.ScreenText();
  EXPECT_NE(session.Row(39).find("F10=Quit"), std::string::npos) << session.ScreenText();
  session.Send(keys::kF10);
  int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
