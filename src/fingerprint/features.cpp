#include "fingerprint/features.h"

#include <ebur128.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "fingerprint/fingerprint.h"
#include "voice/render.h"

namespace fingerprint {

namespace {

constexpr int kFrame = 1024;  // 21 ms at 48 kHz
constexpr int kHop = 480;     // 10 ms
constexpr int kBins = kFrame / 2 + 1;
constexpr int kSlotSamples = voice::kSampleRate * 70 / 1000;
constexpr double kAttackEnd = 0.08;
constexpr double kLowestHz = 60, kHighestHz = 16000;
constexpr double kPi = 3.14159265358979323846;

double Mel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double Hz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }

// The triangular mel filters over the FFT's bins, the Hann window, the cosine basis and the
// bins' frequencies: the same for every note, made once.
struct Tables {
  std::array<std::array<float, kBins>, kMelBands> mel{};
  std::array<float, kFrame> window{};
  std::array<std::array<double, kMelBands>, kCoefficients + 1> cosine{};
  std::array<float, kBins> bin_hz{};
  Tables() {
    const double bin_width = static_cast<double>(voice::kSampleRate) / kFrame;
    for (int k = 0; k < kBins; ++k) bin_hz[static_cast<size_t>(k)] = static_cast<float>(k * bin_width);
    const double low = Mel(kLowestHz), high = Mel(kHighestHz);
    for (int b = 0; b < kMelBands; ++b) {
      double left = Hz(low + (high - low) * b / (kMelBands + 1));
      double centre = Hz(low + (high - low) * (b + 1) / (kMelBands + 1));
      double right = Hz(low + (high - low) * (b + 2) / (kMelBands + 1));
      auto& filter = mel[static_cast<size_t>(b)];
      double sum = 0;
      for (int k = 0; k < kBins; ++k) {
        double f = k * bin_width, w = 0;
        if (f > left && f <= centre) w = (f - left) / (centre - left);
        else if (f > centre && f < right) w = (right - f) / (right - centre);
        filter[static_cast<size_t>(k)] = static_cast<float>(w);
        sum += w;
      }
      // A low band narrower than a bin takes the bin nearest its centre.
      if (sum == 0) filter[static_cast<size_t>(std::lround(centre / bin_width))] = 1;
    }
    for (int n = 0; n < kFrame; ++n)
      window[static_cast<size_t>(n)] = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * n / kFrame));
    for (int k = 0; k <= kCoefficients; ++k)
      for (int n = 0; n < kMelBands; ++n)
        cosine[static_cast<size_t>(k)][static_cast<size_t>(n)] =
            std::sqrt((k == 0 ? 1.0 : 2.0) / kMelBands) * std::cos(kPi * k * (n + 0.5) / kMelBands);
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

uint8_t Quantised(double value, double lowest, double step) {
  return static_cast<uint8_t>(std::clamp(std::lround((value - lowest) / step), 0L, 255L));
}

// A full-scale sine's peak bin under the Hann window: the power that is 0 dB.
constexpr double kFullScale = (kFrame / 4.0) * (kFrame / 4.0);

double Decibels(double power) { return std::max(kLevelFloor, 10 * std::log10(power / kFullScale + 1e-30)); }

struct FftDeleter {
  void operator()(kiss_fftr_cfg cfg) const { kiss_fftr_free(cfg); }
};
struct LoudnessDeleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

void NoteFeatures(std::span<const float> samples, std::span<uint8_t> out) {
  const Tables& tables = TheTables();
  const double key_up = kHoldSeconds;
  std::unique_ptr<kiss_fftr_state, FftDeleter> fft(kiss_fftr_alloc(kFrame, 0, nullptr, nullptr));

  std::array<std::array<double, kBins>, kSegments> segment_power{};
  std::array<int, kSegments> segment_frames{};
  std::array<std::array<double, kBins>, kSlots> slot_power{};
  std::array<float, kFrame> frame{};
  std::array<kiss_fft_cpx, kBins> spectrum{};
  for (size_t start = 0; start + kFrame <= samples.size(); start += kHop) {
    for (size_t n = 0; n < kFrame; ++n) frame[n] = samples[start + n] * tables.window[n];
    kiss_fftr(fft.get(), frame.data(), spectrum.data());
    double centre = static_cast<double>(start + kFrame / 2) / voice::kSampleRate;
    int segment = centre < kAttackEnd ? 0 : centre < key_up ? 1 : 2;
    size_t slot = std::min<size_t>((start + kFrame / 2) / kSlotSamples, kSlots - 1);
    ++segment_frames[static_cast<size_t>(segment)];
    for (size_t k = 0; k < kBins; ++k) {
      double power = static_cast<double>(spectrum[k].r) * spectrum[k].r +
                     static_cast<double>(spectrum[k].i) * spectrum[k].i;
      segment_power[static_cast<size_t>(segment)][k] += power;
      slot_power[slot][k] += power;
    }
  }

  size_t at = 0;
  for (int s = 0; s < kSegments; ++s) {
    std::array<double, kMelBands> levels{};
    int frames = std::max(1, segment_frames[static_cast<size_t>(s)]);
    for (int b = 0; b < kMelBands; ++b) {
      double energy = 0;
      for (size_t k = 0; k < kBins; ++k)
        energy += tables.mel[static_cast<size_t>(b)][k] * segment_power[static_cast<size_t>(s)][k];
      levels[static_cast<size_t>(b)] = Decibels(energy / frames);
    }
    double mean = 0;
    for (double level : levels) mean += level;
    out[at++] = Quantised(mean / kMelBands, -100, 0.5);
    for (int k = 1; k <= kCoefficients; ++k) {
      double c = 0;
      for (int n = 0; n < kMelBands; ++n)
        c += tables.cosine[static_cast<size_t>(k)][static_cast<size_t>(n)] * levels[static_cast<size_t>(n)];
      out[at++] = Quantised(c, -128, 1);
    }
  }

  std::unique_ptr<ebur128_state, LoudnessDeleter> meter(ebur128_init(1, voice::kSampleRate, EBUR128_MODE_M));
  std::array<double, kSlots> loudness{};
  for (size_t slot = 0; slot < kSlots; ++slot) {
    size_t from = slot * kSlotSamples;
    size_t count = from < samples.size() ? std::min<size_t>(kSlotSamples, samples.size() - from) : 0;
    double value = -HUGE_VAL;
    if (meter && count > 0 && ebur128_add_frames_float(meter.get(), samples.data() + from, count) == EBUR128_SUCCESS)
      ebur128_loudness_window(meter.get(), 70, &value);
    loudness[slot] = std::isfinite(value) ? std::max(value, kLoudnessFloor) : kLoudnessFloor;
    out[at++] = Quantised(loudness[slot], -100, 0.5);
  }
  for (size_t slot = 0; slot < kSlots; ++slot) {
    double weighted = 0, total = 0;
    for (size_t k = 1; k < kBins; ++k) {
      weighted += slot_power[slot][k] * tables.bin_hz[k];
      total += slot_power[slot][k];
    }
    double semitones = 0;
    if (loudness[slot] > kLoudnessFloor + 10 && total > 0)
      semitones = 12 * std::log2(std::max(weighted / total, 20.0) / 20.0);
    out[at++] = Quantised(semitones, 0, 0.5);
  }
}

}  // namespace fingerprint
