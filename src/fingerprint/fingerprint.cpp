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

// The weight of each kind of byte's squared difference (in its steps): the spectrum's segments
// are averaged as the mean squared difference of the 40 band levels in dB (the mean level counts
// once per band, each 0.5 dB; the orthonormal coefficients keep the bands' squared sum); the
// loudness points in LU, the centroid's in semitones at a quarter of the weight, as an octave's
// move of the brightness is about as plain as 6 dB.
constexpr double kSegmentShare = 1.0 / (kSegments * std::size(kProbeNotes));
constexpr double kSlotShare = 1.0 / (kSlots * std::size(kProbeNotes));
constexpr double kMeanWeight = 0.25 * kSegmentShare;
constexpr double kCoefficientWeight = kSegmentShare / kMelBands;
constexpr double kLoudnessWeight = 0.25 * kSlotShare;
constexpr double kCentroidWeight = 0.25 * 0.25 * kSlotShare;

// The squared differences of bytes [from, to), summed in integers (so that the loop runs on
// vectors).
inline int32_t SquaredSum(const uint8_t* a, const uint8_t* b, int from, int to) {
  int32_t sum = 0;
  for (int i = from; i < to; ++i) {
    int32_t d = static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
    sum += d * d;
  }
  return sum;
}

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
  constexpr int kSegmentBytes = 1 + kCoefficients;
  int32_t means = 0, coefficients = 0, loudness = 0, centroid = 0;
  for (int note = 0; note < static_cast<int>(std::size(kProbeNotes)); ++note) {
    const uint8_t* x = a + note * kNoteBytes;
    const uint8_t* y = b + note * kNoteBytes;
    for (int s = 0; s < kSegments; ++s) {
      int at = s * kSegmentBytes;
      int32_t d = static_cast<int32_t>(x[at]) - static_cast<int32_t>(y[at]);
      means += d * d;
      coefficients += SquaredSum(x, y, at + 1, at + kSegmentBytes);
    }
    constexpr int kSlotsAt = kSegments * kSegmentBytes;
    loudness += SquaredSum(x, y, kSlotsAt, kSlotsAt + kSlots);
    centroid += SquaredSum(x, y, kSlotsAt + kSlots, kSlotsAt + 2 * kSlots);
  }
  return kMeanWeight * means + kCoefficientWeight * coefficients + kLoudnessWeight * loudness +
         kCentroidWeight * centroid;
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
