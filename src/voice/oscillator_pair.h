#pragma once
// Oscillators A and B of one voice, band-limited: each runs a phase from 0 to 1 and sums the
// naive waveforms its switches turn on (saw, triangle, pulse); every jump and corner, at the
// wrap, the pulse's edge and the reset of A by B's wrap (sync), gets its correction at the exact
// time between samples (band_limited_steps.h). The output comes kStepHalfWidth samples late, the
// time the corrections need to start before their event.
#include "voice/band_limited_steps.h"
#include "voice/patch_settings.h"

namespace voice {

class OscillatorPair {
 public:
  void Set(const PatchSettings& settings);
  // One sample: the phase increments (cycles per sample, below 0.5), pulse widths (duty) and
  // the mixer's gains. Returns the mixed output and sets `b_out` to B's naive sum (for poly
  // mod), without delay.
  float Next(float increment_a, float increment_b, float width_a, float width_b, float gain_a,
             float gain_b, float& b_out);
  // B's naive sum at the present phase (before the next sample).
  float BValue(float width_b) const;

 private:
  struct Shape {
    bool saw = false, triangle = false, pulse = false;
  };
  static float Value(const Shape& shape, float phase, float width);
  static float Slope(const Shape& shape, float phase, float increment);
  // The jumps and corners of one oscillator while its phase goes from `from` to `to` (to may
  // pass 1 once), ending `end_ago` samples before the present sample.
  void Crossings(const Shape& shape, float from, float to, float increment, float width,
                 float end_ago, float gain);
  void Correct(float ago, float jump, float slope) {
    AddCorrections(ring_, kMask, position_ - kStepHalfWidth, ago, jump, slope);
  }

  static constexpr unsigned kRingSize = 64;
  static constexpr unsigned kMask = kRingSize - 1;
  float ring_[kRingSize] = {};
  unsigned position_ = 0;
  Shape a_, b_;
  bool sync_ = false;
  float phase_a_ = 0.0f, phase_b_ = 0.0f;
};

}  // namespace voice
