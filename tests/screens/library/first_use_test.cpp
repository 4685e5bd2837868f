// The browser on a library without sounds: its first screen says how to fill it, and Ctrl-R
// fills it from the instrument.
#include <gtest/gtest.h>

#include "screens/library/browser_fixture.h"
#include "ui/key_codes.h"

namespace {

class FirstUseTest : public BrowserTest {
 protected:
  void OpenEmptyLibrary() {
    std::string error;
    library = library::Library::Open(folder + "/library.sqlite", library::OpenMode::kCreate, error);
    ASSERT_TRUE(library) << error;
  }
};

TEST_F(FirstUseTest, AnEmptyLibrarySaysHowToFillItAndCtrlRReceivesTheInstrumentsPrograms) {
  OpenEmptyLibrary();
  terminal.Type("x");                     // 1: a search hides the first screen
  terminal.Press(key::kBackspace);        // 2: and an empty line shows it again
  terminal.Press({key::kCtrlR, key::kF10});
  EXPECT_TRUE(RunBrowser());  // F10 ends it
  ASSERT_GE(terminal.frames().size(), 3u);
  const char* first_screen[] = {
      "",
      "  This library holds no sounds yet. Fill it in one of these ways:",
      "",
      "  Ctrl-R     receive the instrument's 100 programs here (with --midi sim,",
      "             the simulator's demo bank)",
      "",
      "  From a shell:",
      "    tulvex-library import FOLDER   banks, SysEx and MIDI files, archives",
      "    tulvex-library receive         the instrument's 100 programs",
      "",
      "  F1 tells every key of the browser; F10 leaves it.",
  };
  for (size_t frame : {size_t{0}, size_t{2}}) {
    for (int line = 0; line < 11; ++line) {
      std::string expected = first_screen[line];
      expected.resize(78, ' ');
      EXPECT_EQ(At(After(frame), 2 + line, 0, 78), expected) << "frame " << frame << " line " << line;
    }
  }
  EXPECT_EQ(At(After(1), 3, 0, 78).find("This library"), std::string::npos);

  // After Ctrl-R: the instrument's programs listed, the first screen gone.
  EXPECT_NE(Status(After(3)).find("Received 100 programs as snapshot 1"), std::string::npos)
      << Status(After(3));
  EXPECT_EQ(At(After(3), 3, 0, 78).find("This library"), std::string::npos);
  EXPECT_FALSE(ListNames(After(3)).empty());
  EXPECT_GT(library->SoundCount(), 0);
}

}  // namespace
