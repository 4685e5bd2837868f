// build/tulvex-library's browser in libvterm: the pane's parameters under their headings, the
// Names and From lines with their divider, every sighting in Ctrl-O's box with its file, and the
// signs in ASCII with --ascii and where the locale has no UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tool_run.h"
#include "vterm_session.h"

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";

class LibraryPaneTest : public ScratchFolderTest {
 protected:
  // keys.TVX: BIG KEYS and 99 sounds of their own; more/bells.TVX: BIG KEYS's record again, as
  // GLASS BELL. Patch 0's parameters: bytes of 0x11 give small values everywhere.
  void MakeLibrary() {
    std::filesystem::create_directories(Path("more"));
    WriteBank(Path("keys.TVX"), "BIG KEYS  ", 0);
    WriteBank(Path("more/bells.TVX"), "GLASS BELL", 100);
    std::string command = kLibraryTool + " --library " + Path("library.sqlite") + " import " +
                          Path("keys.TVX") + " " + Path("more") + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void WriteBank(const std::string& path, const char* first_name, int seed) {
    std::ofstream bank(path, std::ios::binary);
    for (int n = 0; n < 100; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "Other %-4d", seed + n);
      bank.write(n == 0 ? first_name : name, 10);
      for (int i = 0; i < 32; ++i)
        bank.put(static_cast<char>(n == 0 ? 0x11 : i < 2 ? (i == 0 ? (seed + n) % 16 : (seed + n) / 16) : (seed + n + i) % 16));
    }
  }
  bool RowHas(VtermSession& session, int row, const std::string& text) {
    return session.Row(row).find(text) != std::string::npos;
  }
  bool ScreenHas(VtermSession& session, const std::string& text) {
    return session.ScreenText().find(text) != std::string::npos;
  }
};

TEST_F(LibraryPaneTest, HeadingsNamesWithTheirDividerAndEverySightingWithItsFile) {
  MakeLibrary();
  VtermSession session(kLibraryTool, {"--library", Path("library.sqlite"), "--midi", "none"});
  ASSERT_TRUE(session.WaitForText("199 sounds", 23, 10000)) << session.ScreenText();
  session.Send("big keys");
  ASSERT_TRUE(session.WaitForText("1 listed", 23)) << session.ScreenText();
  session.Pump(200);
  // The groups under their headings: one "Frequency" under each of LFO, Oscillator A and B.
  EXPECT_TRUE(RowHas(session, 3, "Poly Mod")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 3, "Oscillator A")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 9, "LFO")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 10, "Oscillator B")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 16, "VCF Information")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 19, "Envelope A  D  S  R")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 20, "VCF") && RowHas(session, 21, "VCA")) << session.ScreenText();
  // Both names and both files under the list, after their divider.
  EXPECT_TRUE(RowHas(session, 16, "Names\xE2\x94\x82 BIG KEYS, GLASS BELL")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 17, "From \xE2\x94\x82 keys.TVX, bells.TVX")) << session.ScreenText();

  session.Send("\x0f");  // Ctrl-O
  ASSERT_TRUE(session.WaitForText("Seen 2 Times: BIG KEYS")) << session.ScreenText();
  EXPECT_TRUE(ScreenHas(session, "Name        Prog  Seen              Where")) << session.ScreenText();
  // Each sighting with the whole path of its file (cut with the mark where the box ends).
  for (const char* name : {"BIG KEYS  ", "GLASS BELL"}) {
    int row = 0;
    while (row < 25 && !RowHas(session, row, std::string(name) + "     0  ")) ++row;
    ASSERT_LT(row, 25) << name << "\n" << session.ScreenText();
    const std::string path = Path(std::string(name) == "BIG KEYS  " ? "keys.TVX" : "more/bells.TVX");
    const std::string line = session.Row(row);
    const std::string shown = line.substr(line.find(path.substr(0, 20)));
    EXPECT_TRUE(shown.rfind(path, 0) == 0 || shown.find("\xC2\xBB") != std::string::npos) << line;
  }
  session.Send("\x1b");
  session.Pump(300);
  EXPECT_FALSE(ScreenHas(session, "Seen 2 Times")) << session.ScreenText();
  EXPECT_TRUE(RowHas(session, 16, "Names")) << session.ScreenText();
  session.Send("\x1b[21~");  // F10
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The same signs in ASCII: asked for with --ascii, or taken where the locale has no UTF-8.
TEST_F(LibraryPaneTest, SignsInAsciiWithTheOptionAndWithoutUtf8) {
  MakeLibrary();
  struct Case {
    std::vector<std::string> options;
    const char* locale;
  };
  const Case cases[] = {{{"--ascii"}, "C.UTF-8"}, {{}, "C"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    std::vector<std::string> arguments = {"--library", Path("library.sqlite"), "--midi", "none"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    VtermSession session(kLibraryTool, arguments, 25, 80, "xterm-256color", "", c.locale);
    ASSERT_TRUE(session.WaitForText("199 sounds", 23, 10000)) << session.ScreenText();
    session.Send("big keys\t\x1b[A");  // marked, the bar back on it
    ASSERT_TRUE(session.WaitForText("1 marked", 23)) << session.ScreenText();
    session.Pump(200);
    EXPECT_TRUE(RowHas(session, 16, "Names| BIG KEYS")) << session.ScreenText();
    EXPECT_TRUE(RowHas(session, 3, "* ") && RowHas(session, 3, "BIG KEYS")) << session.ScreenText();
    EXPECT_TRUE(RowHas(session, 2, "Seen|")) << session.ScreenText();
    // The envelopes drawn in ASCII blocks.
    bool blocks = false;
    for (int row = 19; row <= 22; ++row) blocks = blocks || RowHas(session, row, "#");
    EXPECT_TRUE(blocks) << session.ScreenText();
    session.Send("\x1b[21~");
    EXPECT_EQ(session.WaitForExit(), 0);
  }
}

}  // namespace
