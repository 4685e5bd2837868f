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
    Solve();
  }
  // The same for a cutoff that moves at the audio rate (poly mod from oscillator B): tan by a
  // rational fit (Padé), within 0.003 % up to the top of the range.
  void SetFast(double cutoff, double feedback, double sample_rate) {
    const double limit = 0.45 * sample_rate;
    const double f = cutoff < 5.0 ? 5.0 : (cutoff > limit ? limit : cutoff);
    const double x = M_PI * f / sample_rate, x2 = x * x;
    const double g = x * (945.0 - 105.0 * x2 + x2 * x2) / (945.0 - 420.0 * x2 + 15.0 * x2 * x2);
    g_ = static_cast<float>(g / (1.0 + g));
    feedback_ = static_cast<float>(feedback);
    input_gain_ = 1.0f + 0.5f * feedback_;
    Solve();
  }
  // A faint start for the loop, as the circuit's own noise gives it.
  void Excite() { s_[0] += 1e-4f; }
  void Reset() { s_[0] = s_[1] = s_[2] = s_[3] = 0.0f; }

  float Process(float x) {
    // Each stage's output is G times its input plus (1 - G) times its state, so the four outputs
    // are the saturated loop input u times G, G^2, G^3, G^4 plus what the states give (c0..c3):
    // they are worked out side by side from u, not stage after stage, which keeps the chain
    // from one sample to the next short.
    const float G = g_;
    const float c0 = b_ * s_[0];
    const float c1 = G * c0 + b_ * s_[1];
    const float c2 = G * c1 + b_ * s_[2];
    const float c3 = b_ * ((g3_ * s_[0] + g2_ * s_[1]) + (G * s_[2] + s_[3]));
    // Nearly linear to about +-4, never beyond +-8: u = 8 * Saturate((in - feedback * y4) / 8),
    // with y4 the loop's output solved for u, (g4 * in + c3) * loop.
    const float u = Saturate(x * in_share_ - c3 * state_share_);
    const float y1 = g8_ * u + c0, y2 = g28_ * u + c1, y3 = g38_ * u + c2, y4 = g48_ * u + c3;
    s_[0] = 2.0f * y1 - s_[0];
    s_[1] = 2.0f * y2 - s_[1];
    s_[2] = 2.0f * y3 - s_[2];
    s_[3] = 2.0f * y4 - s_[3];
    return y4;
  }
  // Zeroes states that have died below any audible level (no denormals on any processor).
  void Flush() {
    for (float& s : s_)
      if (std::fabs(s) < 1e-15f) s = 0.0f;
  }

 private:
  // A smooth limit in tanh's manner without a division: x - 4x^3/27, which flattens at +-1.5
  // (to +-1) and is held there beyond.
  static float Saturate(float x) {
    constexpr float kLimit = 1.5f;
    x = x > kLimit ? kLimit : (x < -kLimit ? -kLimit : x);
    return x - (4.0f / 27.0f) * x * x * x;
  }
  // The coefficients of a sample that depend only on g and the feedback.
  void Solve() {
    b_ = 1.0f - g_;
    g2_ = g_ * g_;
    g3_ = g2_ * g_;
    g4_ = g3_ * g_;
    loop_ = 1.0f / (1.0f + feedback_ * g4_);
    in_share_ = 0.125f * input_gain_ * loop_;  // 1 - feedback * g4 * loop is loop
    state_share_ = 0.125f * feedback_ * loop_;
    g8_ = 8.0f * g_;
    g28_ = 8.0f * g2_;
    g38_ = 8.0f * g3_;
    g48_ = 8.0f * g4_;
  }
  float s_[4] = {};
  float g_ = 0.5f;
  float feedback_ = 0.0f;
  float input_gain_ = 1.0f;
  float b_ = 0.5f, g2_ = 0.25f, g3_ = 0.125f, g4_ = 0.0625f, loop_ = 1.0f;
  // Solve's products for Process.
  float in_share_ = 0.125f, state_share_ = 0.0f;
  float g8_ = 4.0f, g28_ = 2.0f, g38_ = 1.0f, g48_ = 0.5f;
};

}  // namespace voice
