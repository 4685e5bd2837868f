#include "voice/voice_table.h"

#include <algorithm>
#include <cmath>

namespace voice {

// Where the figures come from:
//   [panel]   the instrument's front panel and its owner's manual: two VCOs per voice with
//             saw, triangle and pulse that add when switched on together, oscillator A synced
//             to B, the frequency knobs stepping by semitones, poly mod from the filter envelope
//             and oscillator B, the LFO routed to frequency, pulse width and filter, keyboard
//             tracking full or half, six voices and unison.
//   [3340]    the CEM3340 VCO data sheet: an exponential (volts per octave) frequency scale, so
//             frequency and pitch modulation add in semitones.
//   [3320]    the CEM3320 (V3320) filter data sheet: four poles, an exponential frequency scale
//             over more than ten octaves (12 octaves minimum), resonance from none to a clean
//             oscillation with a linear scale.
//   [3310]    the CEM3310 (AS3310) envelope data sheet, the circuit family's envelope: RC-shaped
//             (exponential) decay and release, sustain linear from 0 to 100 % of the peak,
//             exponentially controlled times over a range far wider than any knob uses. The
//             instrument forms its envelopes in its processor; their shape is taken from the
//             chip, their times are [ours].
//   [ours]    no published figure was found: our estimate, by ear, inside the range the
//             circuit allows; to be checked against an instrument.
// clang-format off
const std::array<PhysicalRange, kParameterCount> VoiceTable = {{
  // Poly mod: the filter envelope's and oscillator B's depth, in semitones of the target
  // (oscillator A's pitch, the cutoff) at full amount [3340][3320]; the depths are [ours].
  {Unit::kSemitones, Curve::kLinear,        0.0,  48.0},   //  1 Fil Env Amt
  {Unit::kSemitones, Curve::kLinear,        0.0,  36.0},   //  2 OSC B Amount
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   //  3 Frequency A
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   //  4 Filter
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   //  5 Unison [panel]
  // LFO: 16 rates from a slow sweep to a fast vibrato [ours]; triangle (0) or square (1)
  // [panel]; the amount as the semitones of pitch and cutoff it swings at most [ours].
  {Unit::kHertz,     Curve::kExponential,   0.1,  20.0},   //  6 LFO Frequency
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   //  7 LFO Shape
  {Unit::kSemitones, Curve::kLinear,        0.0,  12.0},   //  8 LFO Amount
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   //  9 Frequency AB
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 10 Pulse Wave AB
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 11 Filter
  // Oscillator A: one semitone a step [panel]; step 24 plays the key's own pitch [ours].
  {Unit::kSemitones, Curve::kLinear,      -24.0,  39.0},   // 12 OSC A Frequency
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 13 Sync
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 14 Saw Tooth
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 15 Triangle
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 16 Pulse Wave
  // The pulse's duty cycle: the middle step is a square; the ends stop short of silence [ours].
  {Unit::kLevel,     Curve::kLinear,        0.02,  0.98},  // 17 Pulse Width
  // Oscillator B: the same; fine tune sweeps a semitone either side of step 64 [ours].
  {Unit::kSemitones, Curve::kLinear,      -24.0,  39.0},   // 18 OSC B Frequency
  {Unit::kSemitones, Curve::kLinear,       -1.0,  63.0 / 64.0},  // 19 Fine Tune
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 20 Saw Tooth
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 21 Triangle
  {Unit::kSwitch,    Curve::kSwitch,        0.0,   1.0},   // 22 Pulse Wave
  {Unit::kLevel,     Curve::kLinear,        0.02,  0.98},  // 23 Pulse Width
  // The mixer: oscillator B's share, 0 (A alone) to 1 (B alone) [panel], equal power between.
  {Unit::kLevel,     Curve::kLinear,        0.0,   1.0},   // 24 Mixer
  // Glide: off, then the time a step between two notes takes, 10 ms to 3 s [ours].
  {Unit::kSeconds,   Curve::kOffOrExponential, 0.01, 3.0}, // 25 Glide
  // The cutoff: a semitone a step from C0 (16.35 Hz) over 127 steps, 10.6 octaves of the
  // filter's exponential scale [3320]; where it starts is [ours].
  {Unit::kHertz,     Curve::kExponential,  16.3516, 16.3516 * 1534.4},  // 26 Cutoff
  // Resonance: the loop gain of the four poles, linear [3320]; 4 is where the loop starts to
  // oscillate, the top step a little beyond so that it rings steadily.
  {Unit::kFeedback,  Curve::kLinear,        0.0,   4.2},   // 27 Resonance
  // The envelope's depth on the cutoff at full amount [ours].
  {Unit::kSemitones, Curve::kLinear,        0.0,  96.0},   // 28 Envelope Amt
  // Keyboard tracking: the cutoff follows the key a semitone a semitone, or half [panel].
  {Unit::kLevel,     Curve::kSwitch,        0.0,   1.0},   // 29 Keyboard Full
  {Unit::kLevel,     Curve::kSwitch,        0.0,   0.5},   // 30 Keyboard 1/2
  // The envelopes: attack is the rise to the peak; decay and release are RC curves [3310],
  // their time the one in which 99 % of the way is gone; 2 ms to 12 s [ours].
  {Unit::kSeconds,   Curve::kExponential,   0.002, 12.0},  // 31 Filter EG Attack
  {Unit::kSeconds,   Curve::kExponential,   0.002, 12.0},  // 32 Filter EG Decay
  {Unit::kLevel,     Curve::kLinear,        0.0,   1.0},   // 33 Filter EG Sustain [3310]
  {Unit::kSeconds,   Curve::kExponential,   0.002, 12.0},  // 34 Filter EG Release
  {Unit::kSeconds,   Curve::kExponential,   0.002, 12.0},  // 35 Amplitude EG Attack
  {Unit::kSeconds,   Curve::kExponential,   0.002, 12.0},  // 36 Amplitude EG Decay
  {Unit::kLevel,     Curve::kLinear,        0.0,   1.0},   // 37 Amplitude EG Sustain [3310]
  {Unit::kSeconds,   Curve::kExponential,   0.002, 12.0},  // 38 Amplitude EG Release
}};
// clang-format on

double PhysicalValue(int parameter, int step) {
  const PhysicalRange& range = VoiceTable[parameter - 1];
  const int maximum = ParameterTable[parameter - 1].maximum;
  step = std::clamp(step, 0, maximum);
  const double x = static_cast<double>(step) / maximum;
  switch (range.curve) {
    case Curve::kSwitch:
      return step != 0 ? range.high : 0.0;
    case Curve::kLinear:
      return range.low + (range.high - range.low) * x;
    case Curve::kExponential:
      return range.low * std::pow(range.high / range.low, x);
    case Curve::kOffOrExponential:
      if (step == 0) return 0.0;
      return range.low * std::pow(range.high / range.low,
                                  static_cast<double>(step - 1) / (maximum - 1));
  }
  return 0.0;
}

double NoteHertz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

}  // namespace voice
