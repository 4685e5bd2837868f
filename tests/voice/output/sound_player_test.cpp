// The player thread: the sound reaches the device whole while the caller goes on, and a new
// sound or a stop never holds the caller, even when the device holds its writer back.
#include "voice/output/sound_player.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/sound_device.h"
#include "voice/sound_analysis.h"

namespace {

class SoundPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tulvex-player-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

using Clock = std::chrono::steady_clock;

TEST_F(SoundPlayerTest, TheSoundReachesTheDeviceWhole) {
  const auto device = DefaultSoundDevice::WritingTo(dir_ + "/asound.conf", dir_ + "/played.raw");
  const PatchRecord patch = sound::Patch();
  const voice::Performance chord = voice::HeldChord({48, 55}, 0.25);
  voice::SoundPlayer player;
  ASSERT_EQ(player.Play(patch, chord), "");
  for (int i = 0; i < 500 && player.Playing(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(player.Playing());
  const std::string bytes = FileBytes(dir_ + "/played.raw");
  const std::vector<float> want = voice::Render(patch, chord);
  ASSERT_EQ(bytes.size(), want.size() * sizeof(float));
  EXPECT_EQ(std::memcmp(bytes.data(), want.data(), bytes.size()), 0);
}

TEST_F(SoundPlayerTest, ANewSoundNeverWaitsForADeviceThatHoldsTheLastOneBack) {
  const std::string fifo = dir_ + "/device";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto device = DefaultSoundDevice::WritingTo(dir_ + "/asound.conf", fifo);
  voice::SoundPlayer player;
  ASSERT_EQ(player.Play(sound::Patch(), voice::HeldChord({60}, 3.0)), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the pipe is full by now
  const auto start = Clock::now();
  player.Stop();
  const std::string error = player.Play(sound::Patch({{12, 36}}), voice::HeldChord({60}, 3.0));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(error, "");
  EXPECT_LT(seconds, 1.0);
  // The writers blocked on the pipe fail and end (without SIGPIPE, as the programs run).
  signal(SIGPIPE, SIG_IGN);
  close(reader);
}

TEST_F(SoundPlayerTest, NoSoundOutputIsToldByPlay) {
  const auto device = DefaultSoundDevice::Missing(dir_ + "/asound.conf");
  voice::SoundPlayer player;
  EXPECT_EQ(player.Play(sound::Patch(), voice::HeldChord({60}, 1.0)).rfind("no sound output (", 0), 0u);
  EXPECT_FALSE(player.Playing());
}

}  // namespace
