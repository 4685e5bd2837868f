#pragma once
// Samples played through the system's sound output: alsa-lib's "default" device (on a desktop
// it reaches PipeWire or PulseAudio). The device is opened without waiting, every write is
// bounded in time, and the device is closed on every way out.
#include <atomic>
#include <string>
#include <vector>

namespace voice {

// Plays mono samples at kSampleRate to the end, or until `stop` is set (looked at every few
// milliseconds; the sound stops at once). "" when played or stopped, else the reason in one line:
// "no sound output (...)", "the sound output is busy", "the sound output stopped taking
// samples".
std::string PlayOnSoundOutput(const std::vector<float>& samples, const std::atomic<bool>& stop);

}  // namespace voice
