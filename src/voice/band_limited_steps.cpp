#include "voice/band_limited_steps.h"

#include <cmath>
#include <vector>

namespace voice {
namespace {

constexpr int kOversampling = 256;
constexpr int kPoints = 2 * kStepHalfWidth * kOversampling + 1;
// The pass band ends at 0.43 of the sample rate and the stop band (70 dB down) starts near 0.5:
// what lies above half the rate and would fold back is gone.
constexpr double kCutoff = 0.43;
constexpr double kKaiserBeta = 6.8;

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

struct Tables {
  std::vector<float> step;
  std::vector<float> ramp;
  Tables() : step(kPoints), ramp(kPoints) {
    std::vector<double> kernel(kPoints);
    const double dx = 1.0 / kOversampling;
    for (int i = 0; i < kPoints; ++i) {
      const double x = -kStepHalfWidth + i * dx;
      const double arg = 2.0 * kCutoff * x;
      const double sinc = std::abs(arg) < 1e-12 ? 1.0 : std::sin(M_PI * arg) / (M_PI * arg);
      const double w = x / kStepHalfWidth;
      const double window = BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - w * w))) /
                            BesselI0(kKaiserBeta);
      kernel[i] = 2.0 * kCutoff * sinc * window;
    }
    // The band-limited step is the running integral of the kernel, scaled to end at exactly 1.
    std::vector<double> integral(kPoints, 0.0);
    for (int i = 1; i < kPoints; ++i)
      integral[i] = integral[i - 1] + 0.5 * (kernel[i - 1] + kernel[i]) * dx;
    // The tables hold the smooth band-limited step and ramp themselves; the ideal ones (with
    // their jump and corner at 0) are taken off at lookup, so that interpolating between two
    // points never reaches across the jump.
    const double total = integral[kPoints - 1];
    double ramp_sum = 0.0;
    for (int i = 0; i < kPoints; ++i) {
      const double s = integral[i] / total;
      if (i > 0) ramp_sum += 0.5 * (step[i - 1] + s) * dx;
      step[i] = static_cast<float>(s);
      ramp[i] = static_cast<float>(ramp_sum);
    }
    // The band-limited ramp ends kStepHalfWidth past its corner, as the ideal one does.
    const double end_offset = ramp[kPoints - 1] - kStepHalfWidth;
    for (int i = 0; i < kPoints; ++i)
      ramp[i] = static_cast<float>(ramp[i] - end_offset * i / (kPoints - 1));
  }
};

const Tables& TheTables() {
  // Never destroyed: a player's thread may still be rendering while the program exits.
  static const Tables* tables = new Tables;
  return *tables;
}

float Lookup(const std::vector<float>& table, float x) {
  const float position = (x + kStepHalfWidth) * kOversampling;
  const int i = static_cast<int>(position);
  const float f = position - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace

float StepResidual(float x) {
  if (!(x > -kStepHalfWidth && x < kStepHalfWidth)) return 0.0f;
  return Lookup(TheTables().step, x) - (x >= 0.0f ? 1.0f : 0.0f);
}
float RampResidual(float x) {
  if (!(x > -kStepHalfWidth && x < kStepHalfWidth)) return 0.0f;
  return Lookup(TheTables().ramp, x) - (x >= 0.0f ? x : 0.0f);
}

void AddCorrections(float* ring, unsigned mask, unsigned first, float ago, float jump,
                    float slope) {
  const Tables& tables = TheTables();
  // Sample n + j lies j + ago samples after the event: table position (j + N + ago) * O.
  const float position = ago * kOversampling;
  const int base = static_cast<int>(position);
  const float f = position - base;
  const float* step = tables.step.data() + base;
  const float* ramp = tables.ramp.data() + base;
  // Samples before the event (j < kStepHalfWidth) take the band-limited curves as they are;
  // from the event on, the ideal step (1) and ramp (j - kStepHalfWidth + ago) come off.
  for (int j = 0; j < 2 * kStepHalfWidth; ++j) {
    const int i = j * kOversampling;
    float s = step[i] + (step[i + 1] - step[i]) * f;
    float r = ramp[i] + (ramp[i + 1] - ramp[i]) * f;
    if (j >= kStepHalfWidth) {
      s -= 1.0f;
      r -= static_cast<float>(j - kStepHalfWidth) + ago;
    }
    ring[(first + j) & mask] += jump * s + slope * r;
  }
}

}  // namespace voice
