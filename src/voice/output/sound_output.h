#pragma once
// Samples played through the system's sound output: alsa-lib's "default" device (on a desktop
// it reaches PipeWire or PulseAudio). The device is opened without waiting, every write is
// bounded in time, and the device is closed on every way out.
#include <atomic>
#include <string>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace voice {

// The reasons, as one line each.
inline constexpr const char* kOutputBusy = "the sound output is busy";
inline constexpr const char* kOutputStalled = "the sound output stopped taking samples";

class SoundOutput {
 public:
  SoundOutput() = default;
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;
  // Drops what the device still holds and closes it.
  ~SoundOutput();

  // Opens the device for mono samples at kSampleRate: "", or "no sound output (...)" or
  // kOutputBusy. Returns at once either way.
  std::string Open();
  // Plays the samples to the end (what the device holds included), or until `stop` is set
  // (looked at every few milliseconds; the sound stops at once): "", or the reason.
  std::string Play(const std::vector<float>& samples, const std::atomic<bool>& stop);

 private:
  snd_pcm_t* pcm_ = nullptr;
};

// Open and Play in one.
std::string PlayOnSoundOutput(const std::vector<float>& samples, const std::atomic<bool>& stop);
// The same on a thread of its own, this one watching `stop`: once it is set, this returns within
// kStopGrace even when the device holds its writer back (a blocking plugin); the thread, told to
// stop, is left to end with the program.
std::string PlayUntilStopped(const std::vector<float>& samples, const std::atomic<bool>& stop);
inline constexpr int kStopGraceMilliseconds = 100;

}  // namespace voice
