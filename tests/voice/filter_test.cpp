// The filter by measurement: the cutoff's steps brighten the sound, the top of the resonance
// rings at the cutoff, keyboard tracking.
#include <gtest/gtest.h>

#include <string>

#include "voice/render.h"
#include "voice/sound_analysis.h"

namespace {

constexpr size_t kSize = 1 << 15;

std::vector<double> Spectrum(const PatchRecord& patch, int note = 60) {
  const std::vector<float> s = voice::Render(patch, voice::HeldChord({note}, 1.0));
  return sound::PowerSpectrum(s, 9600, kSize);
}

TEST(VoiceFilterTest, CutoffStepsRaiseTheCentroid) {
  // A saw at C2 (step 0); from the fundamental up, the centroid climbs with every few steps of
  // the cutoff.
  double previous = 0.0;
  for (int step = 40; step <= 127; step += 8) {
    SCOPED_TRACE("cutoff " + std::to_string(step));
    const double centroid = sound::Centroid(Spectrum(sound::Patch({{12, 0}, {26, step}})), kSize);
    EXPECT_GT(centroid, previous * 1.02);
    previous = centroid;
  }
}

TEST(VoiceFilterTest, TopResonanceRingsAtTheCutoff) {
  // Both oscillators silent: the filter oscillates by itself at its cutoff, one semitone a step
  // from C0 (step 0, 16.35 Hz).
  const struct { int step; double hertz; } cases[] = {
      {60, 523.251}, {72, 1046.502}, {84, 2093.005}, {96, 4186.009}};
  for (const auto& c : cases) {
    SCOPED_TRACE("cutoff " + std::to_string(c.step));
    const std::vector<double> power = Spectrum(sound::Patch({{14, 0}, {26, c.step}, {27, 63}}));
    EXPECT_NEAR(sound::Cents(sound::PeakHz(power, kSize, 20.0, 20000.0), c.hertz), 0.0, 25.0);
  }
  // Below the top of its range the filter does not ring by itself.
  const std::vector<float> quiet =
      voice::Render(sound::Patch({{14, 0}, {26, 84}, {27, 50}}), voice::HeldChord({60}, 1.0));
  for (float x : quiet) ASSERT_LT(std::fabs(x), 1e-3);
}

TEST(VoiceFilterTest, KeyboardTrackingMovesTheCutoffWithTheKey) {
  // The ringing filter played an octave up: full tracking rings an octave higher, half a
  // tritone higher, none where it was (cutoff step 72 = C5 at C4).
  const struct { int full, half; double hertz; } cases[] = {
      {0, 0, 1046.502}, {1, 0, 2093.005}, {0, 1, 1479.978}, {1, 1, 2093.005}};
  for (const auto& c : cases) {
    SCOPED_TRACE("full " + std::to_string(c.full) + " half " + std::to_string(c.half));
    const std::vector<double> power =
        Spectrum(sound::Patch({{14, 0}, {26, 72}, {27, 63}, {29, c.full}, {30, c.half}}), 72);
    EXPECT_NEAR(sound::Cents(sound::PeakHz(power, kSize, 20.0, 20000.0), c.hertz), 0.0, 25.0);
  }
}

}  // namespace
