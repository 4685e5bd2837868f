#pragma once
// The software voice: a patch record played on a model of the instrument's voice and rendered to
// mono samples. The sound is an approximation of the instrument, close enough to choose a patch
// by ear; its figures are the ones of voice_table.h.
#include <vector>

#include "bank/patch_bank.h"

namespace voice {

inline constexpr int kSampleRate = 48000;
// How long the release may ring after the last key is let go, at most.
inline constexpr double kMaxReleaseSeconds = 10.0;
// Keys are played within this many seconds from the start: a later start or a longer hold is
// cut to it.
inline constexpr double kMaxPerformanceSeconds = 600.0;
// The release ends when the sound has died away below this level (-60 dBFS).
inline constexpr double kSilenceLevel = 0.001;

// One key: when it goes down and how long it stays down (seconds), and its MIDI note number.
struct KeyPress {
  double start = 0.0;
  double hold = 1.0;
  int note = 60;
};

// What is played, in any order.
using Performance = std::vector<KeyPress>;

// Every note of `notes` pressed at once and held for `hold` seconds.
Performance HeldChord(const std::vector<int>& notes, double hold);
// A short fixed phrase around `note` that shows the glide, the envelopes and the LFO: a held
// note, two steps up and back down, and a chord held to the end.
Performance Phrase(int note);

// The performance played on the patch, as samples at kSampleRate in [-1, 1]: until the last key
// goes up, then the release until it dies below kSilenceLevel (kMaxReleaseSeconds at most). Every
// record gives finite samples; the output gain and the soft limit are the same for every sound,
// so that louder patches stay louder. A note outside 0 to 127 is played as the nearest one.
std::vector<float> Render(const PatchRecord& record, const Performance& performance);
// The same with the release cut off after `release_limit` seconds (at most kMaxReleaseSeconds):
// for callers that need only the start of each sound.
std::vector<float> Render(const PatchRecord& record, const Performance& performance,
                          double release_limit);

}  // namespace voice
