#pragma once
// The four-pole resonant low-pass: four one-pole stages in a loop with negative feedback, solved
// without a unit delay in the loop (the trapezoidal "zero-delay" form), so that the cutoff and
// the pitch of self-oscillation are where the coefficient says up to near half the sample rate.
// The loop's input saturates smoothly, which holds self-oscillation at a steady level.
#include <cmath>

namespace voice {

class LadderFilter {
 public:
  // `cutoff` in Hz, `feedback` the loop gain (4 starts oscillation).
  void Set(double cutoff, double feedback, double sample_rate) {
    const double limit = 0.45 * sample_rate;
    const double f = cutoff < 5.0 ? 5.0 : (cutoff > limit ? limit : cutoff);
    const double g = std::tan(M_PI * f / sample_rate);
    g_ = static_cast<float>(g / (1.0 + g));
    feedback_ = static_cast<float>(feedback);
    // Some of the level the feedback takes from the pass band is given back.
    input_gain_ = 1.0f + 0.5f * feedback_;
  }
  // A faint start for the loop, as the circuit's own noise gives it.
  void Excite() { s_[0] += 1e-4f; }
  void Reset() { s_[0] = s_[1] = s_[2] = s_[3] = 0.0f; }

  float Process(float x) {
    const float G = g_, b = 1.0f - g_;
    const float G2 = G * G, G3 = G2 * G, G4 = G3 * G;
    const float sigma = b * (G3 * s_[0] + G2 * s_[1] + G * s_[2] + s_[3]);
    const float in = x * input_gain_;
    const float y4 = (G4 * in + sigma) / (1.0f + feedback_ * G4);
    // Nearly linear to about +-3, never beyond +-8.
    float u = 8.0f * Saturate(0.125f * (in - feedback_ * y4));
    for (float& s : s_) {
      const float v = (u - s) * G;
      const float y = v + s;
      s = y + v;
      u = y;
    }
    return u;
  }
  // Zeroes states that have died below any audible level (no denormals on any processor).
  void Flush() {
    for (float& s : s_)
      if (std::fabs(s) < 1e-15f) s = 0.0f;
  }

 private:
  // tanh's shape, within 0.5 % (a rational fit), bounded at +-3.
  static float Saturate(float x) {
    constexpr float kLimit = 3.0f;
    x = x > kLimit ? kLimit : (x < -kLimit ? -kLimit : x);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
  }
  float s_[4] = {};
  float g_ = 0.5f;
  float feedback_ = 0.0f;
  float input_gain_ = 1.0f;
};

}  // namespace voice
