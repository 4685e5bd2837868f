// tulvex-bank render and play: the WAV file read back (libsndfile and sox), the sound output
// reached through an ALSA configuration whose default device is a file, and every refusal
// leaving no file behind.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bank/field_conversion.h"
#include "interchange/bank_io.h"
#include "support/sound_device.h"
#include "tools/bank/commands.h"
#include "voice/render.h"

namespace {

const std::string kFixtures = std::string(TULVEX_SOURCE_DIR) + "/tests/tools/bank/fixtures/";
// Patch 3 "Brass" (parameter p holds p modulo its range's size) and patch 40 "Quiet" (all 0).
const std::string kA = kFixtures + "a.json";

class SoundCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tulvex-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    PatchBankData bank;
    ASSERT_TRUE(interchange::ReadBankFile(kA, bank).ok());
    brass_ = bank.records[3];
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
  std::string dir_;
  PatchRecord brass_{};
};

int Render(const std::string& in, int n, const std::string& out, const voice::Listening& l,
           std::string& err_text) {
  std::ostringstream err;
  const int status = bank_tool::RunRender(in, n, out, l, err);
  err_text = err.str();
  return status;
}

TEST_F(SoundCommandsTest, RenderWritesTheRenderingAsA24BitWav) {
  const std::string out = dir_ + "/three.wav";
  std::string err;
  voice::Listening listening;
  listening.note = "C3";
  ASSERT_EQ(Render(kA, 3, out, listening, err), 0) << err;
  EXPECT_EQ(err, "");
  SF_INFO info{};
  SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  const std::vector<float> want = voice::Render(brass_, voice::HeldChord({48}, 1.0));
  ASSERT_EQ(info.frames, static_cast<sf_count_t>(want.size()));
  std::vector<float> have(want.size());
  ASSERT_EQ(sf_read_float(file, have.data(), info.frames), info.frames);
  sf_close(file);
  for (size_t i = 0; i < want.size(); ++i) ASSERT_NEAR(have[i], want[i], 1.0 / (1 << 23)) << i;

  // sox reads it as the same file.
  if (access("/usr/bin/soxi", X_OK) != 0) GTEST_SKIP() << "sox is not installed";
  const auto soxi = [&](const char* option) {
    FILE* pipe = popen(("/usr/bin/soxi " + std::string(option) + " '" + out + "'").c_str(), "r");
    char text[64] = {};
    const size_t n = fread(text, 1, sizeof text - 1, pipe);
    pclose(pipe);
    return std::string(text, n);
  };
  EXPECT_EQ(soxi("-r"), "48000\n");
  EXPECT_EQ(soxi("-c"), "1\n");
  EXPECT_EQ(soxi("-b"), "24\n");
  EXPECT_EQ(soxi("-s"), std::to_string(want.size()) + "\n");
}

TEST_F(SoundCommandsTest, RefusalsAreOneLineAndLeaveNoFile) {
  const std::string out = dir_ + "/none.wav";
  voice::Listening note_h, hold_zero, phrase_and_notes, bad_chord, fine;
  note_h.note = "H4";
  hold_zero.hold = "0";
  phrase_and_notes.phrase = true;
  phrase_and_notes.notes = "60,64";
  bad_chord.notes = "60,,64";
  const struct { const char* in; int n; const voice::Listening* listening; int status;
                 const char* err; } cases[] = {
      {"a.json", 50, &fine, 1, "tulvex-bank: " "@/a.json: patch 50 is empty\n"},
      {"missing.json", 3, &fine, 1, nullptr},
      {"a.json", 3, &note_h, 2,
       "tulvex-bank: --note H4: not a MIDI note (0 to 127) or a name such as C4\n"
       "Try 'tulvex-bank --help' for more information.\n"},
      {"a.json", 3, &hold_zero, 2,
       "tulvex-bank: --hold 0: not a time in seconds above 0 and up to 60\n"
       "Try 'tulvex-bank --help' for more information.\n"},
      {"a.json", 3, &phrase_and_notes, 2,
       "tulvex-bank: --phrase and --notes: one of them at a time\n"
       "Try 'tulvex-bank --help' for more information.\n"},
      {"a.json", 3, &bad_chord, 2,
       "tulvex-bank: --notes \"\": not a MIDI note (0 to 127) or a name such as C4\n"
       "Try 'tulvex-bank --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string err;
    EXPECT_EQ(Render(kFixtures + c.in, c.n, out, *c.listening, err), c.status);
    if (c.err != nullptr) {
      std::string want = c.err;
      if (size_t at = want.find('@'); at != std::string::npos)
        want.replace(at, 1, kFixtures.substr(0, kFixtures.size() - 1));
      EXPECT_EQ(err, want);
    } else {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(Exists(out));
  }
  // A folder that is not there: one line, nothing made.
  std::string err;
  EXPECT_EQ(Render(kA, 3, dir_ + "/no/such.wav", fine, err), 1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(Exists(dir_ + "/no"));
}

TEST_F(SoundCommandsTest, PlayWritesTheRenderingToTheDefaultDevice) {
  const std::string raw = dir_ + "/played.raw";
  const auto device = DefaultSoundDevice::WritingTo(dir_ + "/asound.conf", raw);
  voice::Listening listening;
  listening.hold = "0.3";
  std::ostringstream err;
  EXPECT_EQ(bank_tool::RunPlay(kA, 3, listening, err), 0);
  EXPECT_EQ(err.str(), "");
  const std::string bytes = FileBytes(raw);
  const std::vector<float> want = voice::Render(brass_, voice::HeldChord({60}, 0.3));
  ASSERT_EQ(bytes.size(), want.size() * sizeof(float));
  EXPECT_EQ(std::memcmp(bytes.data(), want.data(), bytes.size()), 0);
}

TEST_F(SoundCommandsTest, PlayWithoutASoundOutputSaysSoAtOnce) {
  // The default device is a sound card that is not there.
  const auto device = DefaultSoundDevice::Missing(dir_ + "/asound.conf");
  voice::Listening listening;
  std::ostringstream err;
  EXPECT_EQ(bank_tool::RunPlay(kA, 3, listening, err), 1);
  const std::string text = err.str();
  EXPECT_EQ(text.rfind("tulvex-bank: no sound output (", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace

namespace {

// Ctrl-C while the device holds the program back: the default device writes into a pipe that
// is read only a little, so that play waits on it; SIGINT ends it at once with status 130.
TEST_F(SoundCommandsTest, CtrlCStopsPlayingAtOnce) {
  const std::string fifo = dir_ + "/device";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pid_t child = 0;
  {
    const auto device = DefaultSoundDevice::WritingTo(dir_ + "/asound.conf", fifo);
    child = fork();
    if (child == 0) {
      voice::Listening listening;
      listening.hold = "3";
      std::ostringstream err;
      _exit(bank_tool::RunPlay(kA, 3, listening, err));
    }
  }
  // Once the sound reaches the pipe, it fills (64 KB, a third of a second) and the player waits.
  struct pollfd ready = {reader, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 20000), 1);
  usleep(100000);
  kill(child, SIGINT);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 100 && done == 0; ++i) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) usleep(10000);
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(reader);
  ASSERT_EQ(done, child) << "still playing 1 s after Ctrl-C";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
}

}  // namespace
