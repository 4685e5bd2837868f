// The mixer and unison by measurement, and every record's sound within bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "voice/render.h"
#include "voice/sound_analysis.h"

namespace {

constexpr size_t kSize = 1 << 16;

// The power in the 7 bins round `hertz`.
double PowerAt(const std::vector<double>& power, double hertz) {
  const size_t k = static_cast<size_t>(std::lround(hertz * kSize / sound::kRate));
  double sum = 0.0;
  for (size_t i = k - 3; i <= k + 3; ++i) sum += power[i];
  return sum;
}

TEST(VoiceMixTest, EachEndOfTheMixerSilencesTheOtherOscillator) {
  // A's saw at C4 (261.63 Hz), B's pulse at G4 (392.00 Hz).
  const auto spectrum = [](int mixer) {
    const PatchRecord p = sound::Patch({{22, 1}, {18, 31}, {24, mixer}});
    return sound::PowerSpectrum(voice::Render(p, voice::HeldChord({60}, 1.5)), 4800, kSize);
  };
  const std::vector<double> a = spectrum(0), b = spectrum(63), both = spectrum(32);
  EXPECT_LT(PowerAt(a, 392.0) / PowerAt(a, 261.626), 1e-6);
  EXPECT_LT(PowerAt(b, 261.626) / PowerAt(b, 392.0), 1e-6);
  EXPECT_GT(PowerAt(both, 392.0) / PowerAt(both, 261.626), 0.1);
  EXPECT_GT(PowerAt(both, 261.626) / PowerAt(both, 392.0), 0.1);
}

// The spread of the power round the fundamental: its standard deviation in Hz within 30 Hz.
double Spread(const std::vector<double>& power, double hertz) {
  const double bin = sound::kRate / kSize;
  double sum = 0.0, mean = 0.0, square = 0.0;
  for (size_t k = static_cast<size_t>((hertz - 30) / bin); k * bin < hertz + 30; ++k) {
    sum += power[k];
    mean += power[k] * k * bin;
    square += power[k] * k * bin * k * bin;
  }
  mean /= sum;
  return std::sqrt(square / sum - mean * mean);
}

TEST(VoiceMixTest, UnisonIsLouderAndWider) {
  // C6 (1046.5 Hz) on one voice and on all of them.
  const auto render = [](int unison) {
    return voice::Render(sound::Patch({{5, unison}}), voice::HeldChord({84}, 1.5));
  };
  const std::vector<float> one = render(0), all = render(1);
  const auto rms = [](const std::vector<float>& s) {
    double sum = 0.0;
    for (size_t i = 4800; i < 72000; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / (72000 - 4800));
  };
  EXPECT_GT(rms(all), 1.5 * rms(one));
  const std::vector<double> p1 = sound::PowerSpectrum(one, 4800, kSize);
  const std::vector<double> p6 = sound::PowerSpectrum(all, 4800, kSize);
  EXPECT_GT(Spread(p6, 1046.502), 2.0 * Spread(p1, 1046.502));
}

TEST(VoiceMixTest, EveryRecordRendersFiniteSamplesWithinFullScale) {
  // Random records (every bit of every byte), random notes, chords and holds.
  std::mt19937 random(600);
  std::uniform_int_distribution<int> byte(0, 255), note(0, 127), count(1, 6);
  for (int i = 0; i < 10000; ++i) {
    PatchRecord record;
    for (uint8_t& b : record) b = static_cast<uint8_t>(byte(random));
    voice::Performance performance;
    for (int k = count(random); k > 0; --k) performance.push_back({0.0, 0.02, note(random)});
    const std::vector<float> s = voice::Render(record, performance, 0.02);
    for (float x : s) {
      ASSERT_TRUE(std::isfinite(x)) << "record " << i;
      ASSERT_LE(std::fabs(x), 1.0f) << "record " << i;
    }
  }
}

}  // namespace
