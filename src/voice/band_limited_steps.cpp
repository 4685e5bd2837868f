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
    const double total = integral[kPoints - 1];
    double ramp_sum = 0.0;
    double previous = 0.0;
    for (int i = 0; i < kPoints; ++i) {
      const double x = -kStepHalfWidth + i * dx;
      const double residual = integral[i] / total - (x >= 0.0 ? 1.0 : 0.0);
      step[i] = static_cast<float>(residual);
      if (i > 0) ramp_sum += 0.5 * (previous + residual) * dx;
      ramp[i] = static_cast<float>(ramp_sum);
      previous = residual;
    }
    step[kPoints - 1] = 0.0f;
    ramp[kPoints - 1] = 0.0f;
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

float Lookup(const std::vector<float>& table, float x) {
  if (!(x > -kStepHalfWidth && x < kStepHalfWidth)) return 0.0f;
  const float position = (x + kStepHalfWidth) * kOversampling;
  const int i = static_cast<int>(position);
  const float f = position - i;
  if (i + 1 >= kPoints) return table[kPoints - 1];
  return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace

float StepResidual(float x) { return Lookup(TheTables().step, x); }
float RampResidual(float x) { return Lookup(TheTables().ramp, x); }

void AddCorrections(float* ring, unsigned mask, unsigned first, float ago, float jump,
                    float slope) {
  const Tables& tables = TheTables();
  // Sample n + j lies j + ago samples after the event: table position (j + N + ago) * O.
  const float position = ago * kOversampling;
  const int base = static_cast<int>(position);
  const float f = position - base;
  const float* step = tables.step.data() + base;
  const float* ramp = tables.ramp.data() + base;
  for (int j = 0; j < 2 * kStepHalfWidth; ++j) {
    const int i = j * kOversampling;
    const float s = step[i] + (step[i + 1] - step[i]) * f;
    const float r = ramp[i] + (ramp[i + 1] - ramp[i]) * f;
    ring[(first + j) & mask] += jump * s + slope * r;
  }
}

}  // namespace voice
