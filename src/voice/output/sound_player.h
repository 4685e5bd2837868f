#pragma once
// Sounds played on a thread of their own, so that the caller (the library browser) goes on
// at once: Play opens the device at once (to report a missing or busy one), renders and plays
// behind; a new Play replaces the sound, Stop ends it without waiting.
#include <atomic>
#include <memory>
#include <string>

#include "bank/patch_bank.h"
#include "voice/render.h"

namespace voice {

class SoundPlayer {
 public:
  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  ~SoundPlayer();

  // Stops what plays and starts the record's sound: "", or why it cannot be heard.
  std::string Play(const PatchRecord& record, const Performance& performance);
  // The sound stops within a few milliseconds; returns at once.
  void Stop();
  // True from Play until the sound has ended or stopped.
  bool Playing() const;

 private:
  struct Sound {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
  };
  // Tells the last sound to stop and waits for its thread a little (kStopGraceMilliseconds at
  // most): a device that holds its writer back is left to it.
  void Finish();
  std::shared_ptr<Sound> sound_;
};

}  // namespace voice
