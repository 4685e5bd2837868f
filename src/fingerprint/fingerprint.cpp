#include "fingerprint/fingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fingerprint/features.h"
#include "voice/render.h"
#include "voice/voice_table.h"

namespace fingerprint {

namespace {

// Bumped whenever the features or their layout change, so that stored ones go stale.
constexpr uint64_t kFeatureVersion = 1;

struct Hash {
  uint64_t value = 14695981039346656037ull;  // FNV-1a
  void Add(const void* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      value ^= static_cast<const uint8_t*>(bytes)[i];
      value *= 1099511628211ull;
    }
  }
};

// The weight of each byte's squared difference (in its steps): the spectrum's segments are
// averaged as the mean squared difference of the 40 band levels in dB (the mean level counts
// once per band, each 0.5 dB; the orthonormal coefficients keep the bands' squared sum); the
// loudness points in LU, the centroid's in semitones at a quarter of the weight, as an octave's
// move of the brightness is about as plain as 6 dB.
struct Weights {
  std::array<float, kFingerprintBytes> of{};
  Weights() {
    constexpr double kSegmentShare = 1.0 / (kSegments * std::size(kProbeNotes));
    constexpr double kSlotShare = 1.0 / (kSlots * std::size(kProbeNotes));
    for (size_t note = 0; note < std::size(kProbeNotes); ++note) {
      size_t at = note * kNoteBytes;
      for (int s = 0; s < kSegments; ++s) {
        of[at++] = static_cast<float>(0.25 * kSegmentShare);
        for (int k = 0; k < kCoefficients; ++k) of[at++] = static_cast<float>(kSegmentShare / kMelBands);
      }
      for (int slot = 0; slot < kSlots; ++slot) of[at++] = static_cast<float>(0.25 * kSlotShare);
      for (int slot = 0; slot < kSlots; ++slot) of[at++] = static_cast<float>(0.25 * 0.25 * kSlotShare);
    }
  }
};
const Weights kWeights;

}  // namespace

Fingerprint FingerprintOf(const PatchRecord& record) {
  Fingerprint result{};
  const size_t length = static_cast<size_t>((kHoldSeconds + kReleaseSeconds) * voice::kSampleRate);
  for (size_t note = 0; note < std::size(kProbeNotes); ++note) {
    std::vector<float> samples =
        voice::Render(record, voice::HeldChord({kProbeNotes[note]}, kHoldSeconds), kReleaseSeconds);
    // A release that dies early is silence to the probe's end.
    samples.resize(length, 0.0f);
    NoteFeatures(samples, std::span<uint8_t>(result).subspan(note * kNoteBytes, kNoteBytes));
  }
  return result;
}

double SquaredDistance(const uint8_t* a, const uint8_t* b) {
  float sum = 0;
  for (size_t i = 0; i < static_cast<size_t>(kFingerprintBytes); ++i) {
    float d = static_cast<float>(a[i]) - static_cast<float>(b[i]);
    sum += kWeights.of[i] * d * d;
  }
  return sum;
}

double FingerprintDistance(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.size() != static_cast<size_t>(kFingerprintBytes) || b.size() != static_cast<size_t>(kFingerprintBytes))
    return kNoDistance;
  return std::sqrt(SquaredDistance(a.data(), b.data()));
}

int64_t FingerprintVersion() {
  static const int64_t version = [] {
    Hash hash;
    hash.Add(&kFeatureVersion, sizeof kFeatureVersion);
    const int rate = voice::kSampleRate;
    hash.Add(&rate, sizeof rate);
    hash.Add(voice::VoiceTable.data(), sizeof voice::VoiceTable);
    // A few short renders stand for the voice's code: a change to how it sounds changes them.
    PatchRecord records[3]{};
    for (size_t i = 0; i < kRecordSize; ++i) {
      records[1][i] = static_cast<uint8_t>((i * 7 + 3) & 0x0F);
      records[2][i] = static_cast<uint8_t>((i * 11 + 5) & 0x0F);
    }
    for (const PatchRecord& record : records) {
      for (float sample : voice::Render(record, voice::HeldChord({60, 67}, 0.05), 0.05)) {
        int16_t level = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        hash.Add(&level, sizeof level);
      }
    }
    return static_cast<int64_t>(hash.value >> 1);
  }();
  return version;
}

}  // namespace fingerprint
