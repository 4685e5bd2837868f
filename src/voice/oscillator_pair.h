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

// Defined here so that the sample loop inlines them.
inline float OscillatorPair::Value(const Shape& shape, float phase, float width) {
  float v = 0.0f;
  if (shape.saw) v += 2.0f * phase - 1.0f;
  if (shape.triangle) v += phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
  if (shape.pulse) v += phase < width ? 1.0f : -1.0f;
  return v;
}

inline float OscillatorPair::Slope(const Shape& shape, float phase, float increment) {
  float s = 0.0f;
  if (shape.saw) s += 2.0f * increment;
  if (shape.triangle) s += phase < 0.5f ? 4.0f * increment : -4.0f * increment;
  return s;
}

inline float OscillatorPair::BValue(float width_b) const { return Value(b_, phase_b_, width_b); }

inline void OscillatorPair::Crossings(const Shape& shape, float from, float to, float increment,
                               float width, float end_ago, float gain) {
  const auto ago = [&](float at) { return end_ago + (to - at) / increment; };
  const float corner = 8.0f * increment * gain;
  if (shape.triangle && from < 0.5f && to >= 0.5f) Correct(ago(0.5f), 0.0f, -corner);
  if (shape.pulse && from < width && to >= width) Correct(ago(width), -2.0f * gain, 0.0f);
  if (to >= 1.0f) {
    float jump = 0.0f, slope = 0.0f;
    if (shape.saw) jump -= 2.0f;
    if (shape.pulse) jump += 2.0f;
    if (shape.triangle) slope = corner;
    Correct(ago(1.0f), jump * gain, slope);
    if (shape.triangle && to >= 1.5f) Correct(ago(1.5f), 0.0f, -corner);
    if (shape.pulse && to >= 1.0f + width) Correct(ago(1.0f + width), -2.0f * gain, 0.0f);
  }
}

inline float OscillatorPair::Next(float increment_a, float increment_b, float width_a, float width_b,
                           float gain_a, float gain_b, float& b_out) {
  ++position_;
  // Oscillator B, the master.
  const float b_from = phase_b_;
  const float b_to = b_from + increment_b;
  Crossings(b_, b_from, b_to, increment_b, width_b, 0.0f, gain_b);
  const bool b_wrapped = b_to >= 1.0f;
  phase_b_ = b_wrapped ? b_to - 1.0f : b_to;
  // Oscillator A, reset by B's wrap when synced.
  const float a_from = phase_a_;
  if (sync_ && b_wrapped) {
    const float reset_ago = phase_b_ / increment_b;  // samples since B's wrap
    const float a_at = a_from + increment_a * (1.0f - reset_ago);
    Crossings(a_, a_from, a_at, increment_a, width_a, reset_ago, gain_a);
    const float before = a_at >= 1.0f ? a_at - 1.0f : a_at;
    const float jump = Value(a_, 0.0f, width_a) - Value(a_, before, width_a);
    const float slope = Slope(a_, 0.0f, increment_a) - Slope(a_, before, increment_a);
    Correct(reset_ago, jump * gain_a, slope * gain_a);
    phase_a_ = increment_a * reset_ago;
    if (phase_a_ >= 1.0f) phase_a_ -= 1.0f;
  } else {
    const float a_to = a_from + increment_a;
    Crossings(a_, a_from, a_to, increment_a, width_a, 0.0f, gain_a);
    phase_a_ = a_to >= 1.0f ? a_to - 1.0f : a_to;
  }
  b_out = Value(b_, phase_b_, width_b);
  ring_[position_ & kMask] += gain_a * Value(a_, phase_a_, width_a) + gain_b * b_out;
  const unsigned out = (position_ - kStepHalfWidth) & kMask;
  const float y = ring_[out];
  ring_[out] = 0.0f;
  return y;
}

}  // namespace voice
