// The oscillators' pitch by measurement: each frequency step a semitone, fine tune, sync.
#include <gtest/gtest.h>

#include <string>

#include "voice/render.h"
#include "voice/sound_analysis.h"

namespace {

constexpr size_t kSize = 1 << 16;

// The pitch of the peak near `want` (within half an octave) in a rendering of 1.5 s at C4.
double PitchNear(const PatchRecord& patch, double want) {
  const std::vector<float> s = voice::Render(patch, voice::HeldChord({60}, 1.5));
  const std::vector<double> power = sound::PowerSpectrum(s, 4800, kSize);
  return sound::PeakHz(power, kSize, want / 1.41, want * 1.41);
}

TEST(VoicePitchTest, FrequencyStepsAreSemitonesFromTheKey) {
  // Played at C4: step 24 is the key's own pitch, each step a semitone (equal temperament).
  const struct { int step; double hertz; } cases[] = {
      {0, 65.406}, {1, 69.296}, {12, 130.813}, {23, 246.942}, {24, 261.626},
      {25, 277.183}, {36, 523.251}, {48, 1046.502}, {57, 1760.000}, {63, 2489.016}};
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    EXPECT_NEAR(sound::Cents(PitchNear(sound::Patch({{12, c.step}}), c.hertz), c.hertz), 0.0,
                5.0);
    // Oscillator B alone, with its fine tune centred, the same.
    const PatchRecord b = sound::Patch({{14, 0}, {20, 1}, {24, 63}, {18, c.step}});
    EXPECT_NEAR(sound::Cents(PitchNear(b, c.hertz), c.hertz), 0.0, 5.0);
  }
}

}  // namespace

namespace {

TEST(VoicePitchTest, FineTuneMovesBBetweenASemitoneDownAndUp) {
  // Oscillator B alone at C4; the fine tune's step 64 is the centre, each step 1/64 semitone.
  const struct { int step; double cents; } cases[] = {{0, -100.0}, {32, -50.0}, {64, 0.0},
                                                      {96, 50.0}, {127, 98.4375}};
  for (const auto& c : cases) {
    SCOPED_TRACE("fine tune " + std::to_string(c.step));
    const PatchRecord b = sound::Patch({{14, 0}, {20, 1}, {24, 63}, {19, c.step}});
    EXPECT_NEAR(sound::Cents(PitchNear(b, 261.626), 261.626), c.cents, 2.0);
  }
}

TEST(VoicePitchTest, SyncLocksAToBsPeriod) {
  // A an octave and a fifth above B (not a harmonic of it), both in the mix.
  const auto spectrum = [](int sync) {
    const PatchRecord p = sound::Patch({{12, 43}, {20, 1}, {24, 32}, {13, sync}});
    const std::vector<float> s = voice::Render(p, voice::HeldChord({60}, 1.5));
    return sound::PowerSpectrum(s, 4800, kSize);
  };
  const std::vector<double> free = spectrum(0), synced = spectrum(1);
  for (const auto* power : {&free, &synced})
    EXPECT_NEAR(sound::Cents(sound::PeakHz(*power, kSize, 200.0, 300.0), 261.626), 0.0, 5.0);
  // Free, A's own partials lie off B's harmonics; synced, everything is on them.
  EXPECT_GT(sound::OffHarmonicDb(free, kSize, 261.626), -20.0);
  EXPECT_LT(sound::OffHarmonicDb(synced, kSize, 261.626), -50.0);
}

TEST(VoicePitchTest, OscillatorsAreBandLimited) {
  // A saw near 2 kHz (B6, 1975.53 Hz): what folds back above half the sample rate lands between
  // the harmonics, and stays 60 dB below the whole. The pulse and the synced saw likewise.
  const struct { const char* name; PatchRecord patch; } cases[] = {
      {"saw", sound::Patch({{12, 59}})},
      {"pulse", sound::Patch({{12, 59}, {14, 0}, {16, 1}, {17, 40}})},
      {"saw and triangle", sound::Patch({{12, 59}, {15, 1}})},
      {"synced saw", sound::Patch({{12, 64 - 1}, {18, 59}, {13, 1}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> s = voice::Render(c.patch, voice::HeldChord({60}, 1.5));
    const std::vector<double> power = sound::PowerSpectrum(s, 4800, kSize);
    EXPECT_LT(sound::OffHarmonicDb(power, kSize, 1975.533), -60.0);
  }
}

}  // namespace
