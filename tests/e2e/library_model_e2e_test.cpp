// build/tulvex-library's browser without an instrument (--midi none) in libvterm: Enter plays
// the sound on the software voice through the default ALSA device (here a file), Alt-P too, the
// status line says so, and the keys go on being read while it plays.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/sound_device.h"
#include "tool_run.h"
#include "vterm_session.h"

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
// Patch 3 "Brass" and patch 40 "Quiet", typed by hand.
const std::string kBank = std::string(TULVEX_SOURCE_DIR) + "/tests/tools/bank/fixtures/a.json";

class LibraryModelTest : public ScratchFolderTest {
 protected:
  long PlayedBytes() const {
    struct stat status {};
    return stat(Path("played.raw").c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
  }
};

TEST_F(LibraryModelTest, EnterWithoutAnInstrumentAndAltPPlayTheModel) {
  const std::string library = Path("library.sqlite");
  ASSERT_EQ(std::system((kLibraryTool + " --library " + library + " import " + kBank +
                         " > /dev/null 2>&1").c_str()), 0);
  const auto device = DefaultSoundDevice::WritingTo(Path("asound.conf"), Path("played.raw"));
  VtermSession session(kLibraryTool, {"--library", library, "--midi", "none"});
  ASSERT_TRUE(session.WaitForText("2 sounds", 23, 10000)) << session.ScreenText();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Playing Brass on the model (an approximation)", 23))
      << session.ScreenText();
  for (int i = 0; i < 100 && PlayedBytes() == 0; ++i) session.Pump(20);
  EXPECT_GT(PlayedBytes(), 0);
  // The bar moves while it plays, and Alt-P plays the sound under it.
  session.Send(keys::kDown);
  session.Send("\x1bp");
  ASSERT_TRUE(session.WaitForText("Playing Quiet on the model (an approximation)", 23))
      << session.ScreenText();
  session.Send(keys::kF10);
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
