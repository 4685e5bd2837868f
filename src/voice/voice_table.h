#pragma once
// The one table of the voice's figures: how each parameter's steps become a physical value
// (semitones, Hz, seconds, a level), with where each figure comes from, and the few figures of
// the voice that no parameter sets (unison spread, output gain).
#include <array>

#include "bank/parameter_table.h"

namespace voice {

enum class Unit { kSwitch, kSemitones, kHertz, kSeconds, kLevel, kFeedback };

// How the steps 0 to the parameter's maximum spread between `low` and `high`.
enum class Curve {
  kSwitch,       // 0 is off (0.0), anything else on (`high`)
  kLinear,       // low + (high - low) * step / maximum
  kExponential,  // low * (high / low) ^ (step / maximum): equal ratios per step
  kOffOrExponential,  // 0 is 0.0; steps 1 to maximum exponential from low to high
};

struct PhysicalRange {
  Unit unit;
  Curve curve;
  double low;
  double high;
};

// Entry p - 1 is parameter p (the order of ParameterTable).
extern const std::array<PhysicalRange, kParameterCount> VoiceTable;

// The physical value of parameter p (1 to 38) at `step` (cut to the parameter's range).
double PhysicalValue(int parameter, int step);

// The pitch at oscillator frequency step 0, in semitones from the key's own note.
inline constexpr double kOscillatorBottomSemitones = -24.0;
// The pitch the key's note plays (MIDI 69 = 440 Hz, equal temperament).
double NoteHertz(double note);
// The note from which the filter's keyboard tracking counts (C4): there the cutoff is the knob's.
inline constexpr double kTrackingCentreNote = 60.0;
// The detuning of the unison voices, spread evenly between -kUnisonSpreadCents/2 and +/2.
inline constexpr double kUnisonSpreadCents = 14.0;
// How many voices the instrument has; unison puts all of them on one note.
inline constexpr int kVoiceCount = 6;
// The fixed gain of the output stage, before the soft limit, the same for every sound.
inline constexpr double kOutputGain = 0.22;

}  // namespace voice
