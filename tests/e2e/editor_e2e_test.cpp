// The patch editor in a real terminal emulator: the empty-bank refusal, and one edit of a loaded
// bank from the choice of the patch to F10, checked by coming back to the patch.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";
const std::string kF5 = "\x1b[15~";
const std::string kTab = "\t";

// A directory of its own holding one bank file: patch n named "E2E n", every record zero but
// patch 3's first byte (parameter 17, oscillator A pulse width, = 5).
std::string MakeBankDirectory() {
  char pattern[] = "/tmp/tulvex-editor-e2e-XXXXXX";
  std::string directory = mkdtemp(pattern);
  std::ofstream file(directory + "/E2E.TVX", std::ios::binary);
  for (int n = 0; n < 100; ++n) {
    std::string name = "E2E " + std::to_string(n);
    name.resize(10, ' ');
    file.write(name.data(), 10);
    std::string record(32, '\0');
    if (n == 3) record[0] = 5;
    file.write(record.data(), 32);
  }
  return directory;
}

TEST(EditorEndToEnd, EmptyBankIsRefused) {
  VtermSession session(kProgram, {"--midi", "none"});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  session.Send("E");
  ASSERT_TRUE(session.WaitForText("Empty Data Set!  Load Data ...")) << session.ScreenText();
  EXPECT_NE(session.Row(0).find("<<< Current Patch Bank Names >>>"), std::string::npos);
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  EXPECT_EQ(session.ScreenText().find("Current Patch Bank Names"), std::string::npos);
}

struct RemovedAtEnd {
  std::string directory;
  ~RemovedAtEnd() { (void)!std::system(("rm -rf '" + directory + "'").c_str()); }
};

TEST(EditorEndToEnd, ChoosePatchChangeValueStoreWithF10) {
  const std::string directory = MakeBankDirectory();
  RemovedAtEnd cleanup{directory};
  VtermSession session(kProgram, {"--midi", "none"}, 25, 80, "xterm-256color", directory);
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  session.Send("L");
  ASSERT_TRUE(session.WaitForText("E2E.TVX")) << session.ScreenText();
  session.Send("E" + keys::kEnter);  // the bar to the bank file, and load it
  ASSERT_TRUE(session.WaitForText("The File Has Been Loaded.")) << session.ScreenText();
  session.Send(keys::kEnter);
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));

  session.Send("E");
  ASSERT_TRUE(session.WaitForText("Patch Number: [  ]", 23)) << session.ScreenText();
  EXPECT_NE(session.Row(5).find(" 3)E2E 3       23)E2E 23"), std::string::npos) << session.Row(5);
  session.Send("3" + keys::kEnter);
  ASSERT_TRUE(session.WaitForText("<<< Prophet 600 Patch Parameter Screen >>>", 0))
      << session.ScreenText();
  EXPECT_NE(session.Row(5).find("[E2E 3     ]"), std::string::npos) << session.Row(5);
  // Oscillator A pulse width is the 17th parameter field; "  5" was loaded.
  const std::string pulse_width = "Pulse Width  0-127 ";
  EXPECT_NE(session.Row(8).find(pulse_width + "  5"), std::string::npos) << session.Row(8);
  // Ins: insert mode shows a block cursor, and Ins again the underline of overwrite mode.
  size_t mark = session.Output().size();
  session.Send("\x1b[2~");
  session.Pump(200);
  EXPECT_NE(session.Output().find("\x1b[2 q", mark), std::string::npos);
  session.Send("\x1b[2~");
  session.Pump(200);
  EXPECT_NE(session.Output().find("\x1b[4 q", mark), std::string::npos);
  std::string tabs;
  for (int i = 0; i < 17; ++i) tabs += kTab;
  session.Send(tabs + "99" + keys::kF10);
  ASSERT_TRUE(session.WaitForText(pulse_width + " 99", 8)) << session.ScreenText();
  // The form came back from the bank with the cursor in the name field.
  session.Pump(200);
  EXPECT_EQ(session.CursorRow(), 5);
  EXPECT_EQ(session.CursorColumn(), 10);

  // The graph: braille in this terminal, then the form exactly as before.
  std::string before = session.ScreenText();
  session.Send(kF5);
  ASSERT_TRUE(session.WaitForText("Generators", 0, 3000)) << session.ScreenText();
  EXPECT_NE(session.ScreenText().find("\u2809"), std::string::npos);  // the frame's top edge
  session.Send("x");
  ASSERT_TRUE(session.WaitForText("<<< Prophet 600 Patch Parameter Screen >>>", 0));
  session.Pump(200);
  EXPECT_EQ(session.ScreenText(), before);

  // Leave, come back to patch 3: the bank holds the change.
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2));
  session.Send("E");
  ASSERT_TRUE(session.WaitForText("Patch Number: [  ]", 23));
  session.Send("3" + keys::kEnter);
  ASSERT_TRUE(session.WaitForText("<<< Prophet 600 Patch Parameter Screen >>>", 0));
  EXPECT_NE(session.Row(8).find(pulse_width + " 99"), std::string::npos) << session.Row(8);
}

}  // namespace
