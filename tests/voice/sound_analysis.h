#pragma once
// What the voice's tests measure in a rendering: spectra (kissfft, a Blackman-Harris window: its side lobes lie 92 dB down, below anything measured), the strongest
// peak in a band with its frequency between bins, the level over time. Fixtures of the voice's
// tests only.
#include <kissfft/kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "bank/field_conversion.h"
#include "voice/render.h"

namespace sound {

constexpr double kRate = voice::kSampleRate;

// A plain patch: oscillator A's saw at the key's pitch, B silent in the mixer, the filter open,
// an organ envelope (instant attack, full sustain, short release); `changes` are (parameter,
// value) pairs over it.
inline PatchRecord Patch(std::initializer_list<std::pair<int, int>> changes = {}) {
  ParameterSet v{};
  v[12 - 1] = 24;   // OSC A frequency: the key's pitch
  v[14 - 1] = 1;    // OSC A saw
  v[18 - 1] = 24;   // OSC B frequency
  v[19 - 1] = 64;   // fine tune centred
  v[17 - 1] = 64;
  v[23 - 1] = 64;
  v[26 - 1] = 127;  // cutoff open
  v[37 - 1] = 15;   // sustain full
  for (auto [p, value] : changes) v[p - 1] = static_cast<uint8_t>(value);
  return PackRecord(v);
}

// Power per bin (bin k is k * kRate / size Hz) of `size` samples (even) from `first`.
inline std::vector<double> PowerSpectrum(const std::vector<float>& s, size_t first, size_t size) {
  kiss_fftr_cfg cfg = kiss_fftr_alloc(static_cast<int>(size), 0, nullptr, nullptr);
  std::vector<kiss_fft_scalar> in(size, 0.0f);
  for (size_t i = 0; i < size && first + i < s.size(); ++i) {
    const double x = 2.0 * M_PI * i / size;
    const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                     0.01168 * std::cos(3 * x);
    in[i] = s[first + i] * static_cast<float>(w);
  }
  std::vector<kiss_fft_cpx> out(size / 2 + 1);
  kiss_fftr(cfg, in.data(), out.data());
  kiss_fftr_free(cfg);
  std::vector<double> power(out.size());
  for (size_t k = 0; k < out.size(); ++k)
    power[k] = double(out[k].r) * out[k].r + double(out[k].i) * out[k].i;
  return power;
}

// The frequency of the strongest peak between `low` and `high` Hz, placed between bins by the
// parabola through the log powers around it.
inline double PeakHz(const std::vector<double>& power, size_t size, double low, double high) {
  const double bin = kRate / size;
  size_t k0 = std::max<size_t>(1, static_cast<size_t>(low / bin));
  size_t k1 = std::min(power.size() - 2, static_cast<size_t>(high / bin));
  size_t best = k0;
  for (size_t k = k0; k <= k1; ++k)
    if (power[k] > power[best]) best = k;
  const double a = std::log(power[best - 1] + 1e-30), b = std::log(power[best] + 1e-30),
               c = std::log(power[best + 1] + 1e-30);
  const double offset = 0.5 * (a - c) / (a - 2 * b + c);
  return (best + offset) * bin;
}

inline double Cents(double have, double want) { return 1200.0 * std::log2(have / want); }

// The centre of gravity of the power, in Hz.
inline double Centroid(const std::vector<double>& power, size_t size) {
  double weighted = 0.0, total = 0.0;
  for (size_t k = 0; k < power.size(); ++k) {
    weighted += power[k] * k;
    total += power[k];
  }
  return total > 0.0 ? weighted / total * kRate / size : 0.0;
}

// The share of the power (between 30 Hz and 23 kHz) that lies more than `guard` bins from
// every multiple of `fundamental`, in dB.
inline double OffHarmonicDb(const std::vector<double>& power, size_t size, double fundamental,
                            double guard = 6.0) {
  const double bin = kRate / size;
  double off = 0.0, total = 0.0;
  for (size_t k = static_cast<size_t>(30.0 / bin); k < power.size() && k * bin < 23000.0; ++k) {
    total += power[k];
    const double h = std::round(k * bin / fundamental) * fundamental;
    if (std::fabs(k * bin - h) > guard * bin || h == 0.0) off += power[k];
  }
  return 10.0 * std::log10(off / total + 1e-30);
}

// The peak level of each `window` samples (a window holding at least a period of the tone).
inline std::vector<double> Levels(const std::vector<float>& s, size_t window) {
  std::vector<double> levels;
  for (size_t i = 0; i + window <= s.size(); i += window) {
    double peak = 0.0;
    for (size_t j = i; j < i + window; ++j) peak = std::max(peak, std::fabs(double(s[j])));
    levels.push_back(peak);
  }
  return levels;
}

}  // namespace sound
