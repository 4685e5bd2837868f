#include "voice/output/sound_player.h"

#include <chrono>
#include <thread>

#include "voice/output/sound_output.h"

namespace voice {

SoundPlayer::~SoundPlayer() { Finish(); }

void SoundPlayer::Stop() {
  if (sound_) sound_->stop.store(true);
}

bool SoundPlayer::Playing() const { return sound_ && !sound_->done.load(); }

void SoundPlayer::Finish() {
  if (!sound_) return;
  sound_->stop.store(true);
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(kStopGraceMilliseconds);
  while (!sound_->done.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sound_.reset();
}

std::string SoundPlayer::Play(const PatchRecord& record, const Performance& performance) {
  Finish();
  // The device is opened here, so that a missing or busy one is told at once.
  auto output = std::make_shared<SoundOutput>();
  if (std::string error = output->Open(); !error.empty()) return error;
  sound_ = std::make_shared<Sound>();
  std::thread([output, record, performance, sound = sound_] {
    const std::vector<float> samples = Render(record, performance);
    output->Play(samples, sound->stop);
    sound->done.store(true);
  }).detach();
  return "";
}

}  // namespace voice
