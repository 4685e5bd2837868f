#pragma once
// Oscillators A and B of a voice, band-limited: each runs a phase from 0 to 1 and sums the
// naive waveforms its switches turn on (saw, triangle, pulse); every jump and corner, at the
// wrap, the pulse's edge and the reset of A by B's wrap (sync), gets its correction at the exact
// time between samples (band_limited_steps.h). The output comes kStepHalfWidth samples late, the
// time the corrections need to start before their event.
//
// `OscillatorPairs<N>` runs N such pairs (one voice, or the detuned voices of unison) whose
// outputs are summed into one delay line: the corrections are linear, so the sum of N lines is
// one line, read and cleared once a sample. A sample without a jump or corner in any oscillator
// (nearly all of them) only moves the phases on and sums the naive waveforms.
#include "voice/band_limited_steps.h"
#include "voice/patch_settings.h"

namespace voice {

template <int N>
class OscillatorPairs {
 public:
  void Set(const PatchSettings& settings) {
    a_ = {settings.a.saw, settings.a.triangle, settings.a.pulse};
    b_ = {settings.b.saw, settings.b.triangle, settings.b.pulse};
    sync_ = settings.sync;
  }
  // One sample: each pair's phase increments (cycles per sample, below 0.5), the pulse widths
  // (duty) and the mixer's gains. Returns the sum of the pairs' mixed outputs and sets
  // `b_out[g]` to pair g's B naive sum (for poly mod), without delay.
  float Next(const float* increment_a, const float* increment_b, float width_a, float width_b,
             float gain_a, float gain_b, float* b_out);
  // Pair g's B naive sum at the present phase (before the next sample).
  float BValue(int g, float width_b) const { return Value(b_, phase_b_[g], width_b); }

 private:
  struct Shape {
    bool saw = false, triangle = false, pulse = false;
  };
  static float Value(const Shape& shape, float phase, float width);
  static float Slope(const Shape& shape, float phase, float increment);
  // The phase of the first jump or corner after `from` (below 1 or at the wrap): a phase that
  // stays below it passes none.
  static float NextEvent(const Shape& shape, float from, float width) {
    float at = 1.0f;
    if (shape.triangle && from < 0.5f) at = 0.5f;
    if (shape.pulse && from < width && width < at) at = width;
    return at;
  }
  // The jumps and corners of one oscillator while its phase goes from `from` to `to` (to may
  // pass 1 once), ending `end_ago` samples before the present sample.
  void Crossings(const Shape& shape, float from, float to, float increment, float width,
                 float end_ago, float gain);
  // Pair g's sample when one of its oscillators passes a jump or corner.
  void Events(int g, float increment_a, float increment_b, float width_a, float width_b,
              float gain_a, float gain_b);
  void Correct(float ago, float jump, float slope) {
    AddCorrections(ring_, kMask, position_ - kStepHalfWidth, ago, jump, slope);
  }

  static constexpr unsigned kRingSize = 64;
  static constexpr unsigned kMask = kRingSize - 1;
  float ring_[kRingSize] = {};
  unsigned position_ = 0;
  Shape a_, b_;
  bool sync_ = false;
  float phase_a_[N] = {}, phase_b_[N] = {};
};

// Defined here so that the sample loop inlines them.
template <int N>
inline float OscillatorPairs<N>::Value(const Shape& shape, float phase, float width) {
  float v = 0.0f;
  if (shape.saw) v += 2.0f * phase - 1.0f;
  if (shape.triangle) v += phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
  if (shape.pulse) v += phase < width ? 1.0f : -1.0f;
  return v;
}

template <int N>
inline float OscillatorPairs<N>::Slope(const Shape& shape, float phase, float increment) {
  float s = 0.0f;
  if (shape.saw) s += 2.0f * increment;
  if (shape.triangle) s += phase < 0.5f ? 4.0f * increment : -4.0f * increment;
  return s;
}

template <int N>
inline void OscillatorPairs<N>::Crossings(const Shape& shape, float from, float to,
                                          float increment, float width, float end_ago,
                                          float gain) {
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

template <int N>
inline float OscillatorPairs<N>::Next(const float* increment_a, const float* increment_b,
                                      float width_a, float width_b, float gain_a, float gain_b,
                                      float* b_out) {
  ++position_;
  float naive = 0.0f;
  for (int g = 0; g < N; ++g) {
    const float a_to = phase_a_[g] + increment_a[g];
    const float b_to = phase_b_[g] + increment_b[g];
    // Sync acts only at B's wrap, which is one of B's events.
    if (a_to < NextEvent(a_, phase_a_[g], width_a) && b_to < NextEvent(b_, phase_b_[g], width_b)) {
      phase_a_[g] = a_to;
      phase_b_[g] = b_to;
    } else {
      Events(g, increment_a[g], increment_b[g], width_a, width_b, gain_a, gain_b);
    }
    const float b = Value(b_, phase_b_[g], width_b);
    b_out[g] = b;
    naive += gain_a * Value(a_, phase_a_[g], width_a) + gain_b * b;
  }
  ring_[position_ & kMask] += naive;
  const unsigned out = (position_ - kStepHalfWidth) & kMask;
  const float y = ring_[out];
  ring_[out] = 0.0f;
  return y;
}

}  // namespace voice
