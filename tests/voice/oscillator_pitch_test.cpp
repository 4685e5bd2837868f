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

TEST(OscillatorPitchTest, FrequencyStepsAreSemitonesFromTheKey) {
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
