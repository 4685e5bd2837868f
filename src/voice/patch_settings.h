#pragma once
// A patch record's 38 values as the voice uses them: physical figures from the voice's table.
#include "bank/patch_bank.h"
#include "voice/envelope.h"

namespace voice {

struct OscillatorSettings {
  double semitones = 0.0;  // from the key's note, fine tune included
  bool saw = false;
  bool triangle = false;
  bool pulse = false;
  double pulse_width = 0.5;  // duty cycle
};

struct PatchSettings {
  OscillatorSettings a, b;
  bool sync = false;
  double mix_b = 0.0;  // oscillator B's share, 0 to 1
  double glide = 0.0;  // seconds a step between notes takes, 0 for none
  bool unison = false;
  // Poly mod
  double poly_envelope = 0.0;  // semitones at full envelope
  double poly_b = 0.0;         // semitones at oscillator B's peak
  bool poly_to_a = false;
  bool poly_to_filter = false;
  // LFO
  double lfo_hertz = 1.0;
  bool lfo_square = false;
  double lfo_semitones = 0.0;
  bool lfo_to_frequency = false;
  bool lfo_to_pulse_width = false;
  bool lfo_to_filter = false;
  // Filter
  double cutoff = 1000.0;  // Hz
  double feedback = 0.0;
  double envelope_semitones = 0.0;
  double tracking = 0.0;  // 1 full, 0.5 half, 0 none
  EnvelopeTimes filter_envelope, amp_envelope;
};

PatchSettings SettingsOf(const PatchRecord& record);

}  // namespace voice
