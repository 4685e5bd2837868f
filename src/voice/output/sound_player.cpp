#include "voice/output/sound_player.h"

#include "voice/output/sound_output.h"

namespace voice {

SoundPlayer::~SoundPlayer() {
  Stop();
  Finish();
}

void SoundPlayer::Stop() {
  if (stop_) stop_->store(true);
}

void SoundPlayer::Finish() {
  if (thread_.joinable()) thread_.join();
}

std::string SoundPlayer::Play(const PatchRecord& record, const Performance& performance) {
  Stop();
  Finish();
  // The device is opened here, so that a missing or busy one is told at once.
  auto output = std::make_unique<SoundOutput>();
  if (std::string error = output->Open(); !error.empty()) return error;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  playing_ = std::make_shared<std::atomic<bool>>(true);
  thread_ = std::thread([output = std::move(output), record, performance, stop = stop_,
                         playing = playing_]() {
    const std::vector<float> samples = Render(record, performance);
    output->Play(samples, *stop);
    playing->store(false);
  });
  return "";
}

}  // namespace voice
