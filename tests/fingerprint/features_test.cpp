// A note's features against what the measures give by definition: a full-scale 1 kHz sine is
// -3.01 LUFS (EBU R 128) with its centroid at 1 kHz, silence sits on the floors, and a
// fingerprint of another size is no fingerprint.
#include "fingerprint/features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fingerprint/fingerprint.h"

namespace {

constexpr int kRate = 48000;
constexpr size_t kLength = (0.4 + 0.3) * kRate;
constexpr int kSegmentBytes = 16, kLoudnessAt = 3 * kSegmentBytes, kCentroidAt = kLoudnessAt + 10;

std::vector<uint8_t> FeaturesOf(const std::vector<float>& samples) {
  std::vector<uint8_t> out(fingerprint::kNoteBytes);
  fingerprint::NoteFeatures(samples, out);
  return out;
}

TEST(NoteFeatures, AFullScaleSineIsMinus3LufsWithItsCentroidAtItsFrequency) {
  std::vector<float> sine(kLength);
  for (size_t n = 0; n < sine.size(); ++n)
    sine[n] = static_cast<float>(std::sin(2 * 3.14159265358979 * 1000.0 * static_cast<double>(n) / kRate));
  std::vector<uint8_t> features = FeaturesOf(sine);
  // -3.01 LUFS in 0.5 LU steps from -100: 194; the first slot's window is filled from the start.
  for (int slot = 1; slot < 10; ++slot) EXPECT_NEAR(features[kLoudnessAt + slot], 194, 1) << slot;
  // 12 log2(1000 / 20) = 67.7 semitones, in half steps: 135 or 136.
  for (int slot = 1; slot < 10; ++slot) EXPECT_NEAR(features[kCentroidAt + slot], 135.5, 1.5) << slot;
  // One band of 40 near 0 dB and the rest far below: the mean level well above the floor.
  EXPECT_GT(features[kSegmentBytes], 20 + 10);
}

TEST(NoteFeatures, SilenceSitsOnTheFloors) {
  std::vector<uint8_t> features = FeaturesOf(std::vector<float>(kLength, 0.0f));
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(features[s * kSegmentBytes], 20) << s;  // -90 dB
    for (int k = 1; k < kSegmentBytes; ++k) EXPECT_EQ(features[s * kSegmentBytes + k], 128) << s;
  }
  for (int slot = 0; slot < 10; ++slot) {
    EXPECT_EQ(features[kLoudnessAt + slot], 40);  // -80 LUFS
    EXPECT_EQ(features[kCentroidAt + slot], 0);
  }
}

TEST(FingerprintDistance, IsNoneForBytesOfAnotherSize) {
  std::vector<uint8_t> right(fingerprint::kFingerprintBytes, 7), short_one(10, 7), long_one(200, 7);
  EXPECT_EQ(fingerprint::FingerprintDistance(right, right), 0.0);
  EXPECT_EQ(fingerprint::FingerprintDistance(right, short_one), fingerprint::kNoDistance);
  EXPECT_EQ(fingerprint::FingerprintDistance(long_one, right), fingerprint::kNoDistance);
  // The spectrum 6 dB louder in every segment (the mean levels 12 steps apart), the loudness
  // as it was: distance 6.
  std::vector<uint8_t> louder = right;
  for (int note = 0; note < 2; ++note)
    for (int s = 0; s < 3; ++s) louder[static_cast<size_t>(note * fingerprint::kNoteBytes + s * kSegmentBytes)] += 12;
  EXPECT_NEAR(fingerprint::FingerprintDistance(right, louder), 6.0, 1e-9);
}

}  // namespace
