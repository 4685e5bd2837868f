#include "voice/envelope.h"

#include <algorithm>
#include <cmath>

namespace voice {
namespace {

// The factor per sample of an RC curve that covers 99 % of its way in `seconds`.
float CurveFactor(double seconds, double sample_rate) {
  const double samples = std::max(1.0, seconds * sample_rate);
  return static_cast<float>(std::exp(-std::log(100.0) / samples));
}

}  // namespace

void Envelope::Set(const EnvelopeTimes& times, double sample_rate) {
  attack_step_ = static_cast<float>(1.0 / std::max(1.0, times.attack * sample_rate));
  decay_factor_ = CurveFactor(times.decay, sample_rate);
  sustain_ = static_cast<float>(std::clamp(times.sustain, 0.0, 1.0));
  release_factor_ = CurveFactor(times.release, sample_rate);
}

}  // namespace voice
