// tulvex-library render and play: a sound by its id on the software voice, as a WAV file and
// through an ALSA configuration whose default device is a file; an id that names nothing and a
// bad option leave no file.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "command_line.h"
#include "library/library_fixture.h"
#include "support/sound_device.h"
#include "voice/render.h"

namespace library_test {
namespace {

using Words = std::vector<std::string>;

class SoundCommandsLibraryTest : public LibraryTest {
 protected:
  struct Run {
    int status;
    std::string out, err;
  };
  Run Tool(Words arguments) {
    arguments.insert(arguments.begin(), {"--library", LibraryFile()});
    std::ostringstream out, err;
    int status = library_tool::RunLibraryTool(arguments, out, err, false);
    return {status, out.str(), err.str()};
  }
  // One sound, "Brass 1" with a cutoff of 90; its short id.
  std::string MakeLibrary() {
    PatchBankData bank{};
    SetName(bank, 0, "Brass 1");
    bank.records[0] = record = RecordOf({{26, 90}});
    EXPECT_EQ(Tool({"import", Write("bank.TVX", bank)}).status, 0);
    Run search = Tool({"search", "--json"});
    return nlohmann::json::parse(search.out)[0]["id"].get<std::string>().substr(0, 8);
  }
  PatchRecord record{};
};

TEST_F(SoundCommandsLibraryTest, RenderWritesTheSoundAndRefusalsLeaveNoFile) {
  const std::string id = MakeLibrary();
  const std::string out = Path("brass.wav");
  Run run = Tool({"render", id, out, "--notes", "C3,G3"});
  ASSERT_EQ(run.status, 0) << run.err;
  SF_INFO info{};
  SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  const std::vector<float> want = voice::Render(record, voice::HeldChord({48, 55}, 1.0));
  EXPECT_EQ(info.frames, static_cast<sf_count_t>(want.size()));
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  sf_close(file);

  const std::string none = Path("none.wav");
  EXPECT_EQ(Tool({"render", "ffff", none}).status, 1);
  EXPECT_EQ(Tool({"render", id, none, "--hold", "-1"}).status, 2);
  EXPECT_EQ(Tool({"render", id, none, "--note", "C10"}).status, 2);
  EXPECT_NE(access(none.c_str(), F_OK), 0);
}

TEST_F(SoundCommandsLibraryTest, PlayWritesEachSoundToTheDefaultDeviceInTurn) {
  const std::string id = MakeLibrary();
  const std::string raw = Path("played.raw");
  const auto device = DefaultSoundDevice::WritingTo(Path("asound.conf"), raw);
  Run run = Tool({"play", id, "--hold", "0.2"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string bytes = FileBytes(raw);
  const std::vector<float> want = voice::Render(record, voice::HeldChord({60}, 0.2));
  ASSERT_EQ(bytes.size(), want.size() * sizeof(float));
  EXPECT_EQ(std::memcmp(bytes.data(), want.data(), bytes.size()), 0);
}

}  // namespace
}  // namespace library_test
