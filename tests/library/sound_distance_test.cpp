// The sound distance follows hearing: pairs built by hand that differ only in what cannot be
// heard lie nearer than any pair that differs audibly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bank/field_conversion.h"
#include "library/likeness.h"
#include "library/sound_distance.h"

namespace {

// Parameter positions in a ParameterSet (the order of the front panel's table).
enum : size_t {
  kLfoFrequency = 5, kLfoAmount = 7, kLfoToFrequency = 8, kLfoToFilter = 10,
  kSawA = 13, kPulseA = 15, kPulseWidthA = 16, kSawB = 19, kTriangleB = 20, kMixer = 23,
  kGlide = 24, kCutoff = 25, kResonance = 26, kFilterEnvelopeAmount = 27, kKeyboardFull = 28,
  kFilterAttack = 30, kFilterDecay = 31, kFilterRelease = 33,
  kAttack = 34, kDecay = 35, kSustain = 36, kRelease = 37,
};

// Oscillator A's saw alone (the mixer all on A), the filter half open, a plain organ envelope.
ParameterSet Base() {
  ParameterSet values{};
  values[kSawA] = 1;
  values[kSawB] = 1;
  values[kCutoff] = 90;
  values[kKeyboardFull] = 1;
  values[kSustain] = 15;
  values[kDecay] = 4;
  values[kRelease] = 4;
  return values;
}

struct Pair {
  std::string what;
  bool audible;
  ParameterSet a, b;
};

using Change = void (*)(ParameterSet&);
Pair Differing(std::string what, bool audible, Change change_a, Change change_b) {
  Pair pair{std::move(what), audible, Base(), Base()};
  change_a(pair.a);
  change_b(pair.b);
  return pair;
}

std::vector<Pair> Table() {
  using P = ParameterSet&;
  return {
      Differing("oscillator B's waveform with the mixer all on A", false,
                [](P v) { v[kMixer] = 0; }, [](P v) { v[kMixer] = 0; v[kSawB] = 0; v[kTriangleB] = 1; }),
      Differing("LFO rate at amount 0", false,
                [](P v) { v[kLfoToFrequency] = v[kLfoToFilter] = 1; v[kLfoFrequency] = 2; },
                [](P v) { v[kLfoToFrequency] = v[kLfoToFilter] = 1; v[kLfoFrequency] = 13; }),
      Differing("filter envelope times at amount 0", false,
                [](P v) { v[kFilterEnvelopeAmount] = 0; },
                [](P v) { v[kFilterAttack] = v[kFilterDecay] = v[kFilterRelease] = 10; }),
      Differing("pulse width with the pulse waveform off", false,
                [](P v) { v[kPulseWidthA] = 20; }, [](P v) { v[kPulseWidthA] = 100; }),
      Differing("glide on a single note", false, [](P v) { v[kGlide] = 0; }, [](P v) { v[kGlide] = 12; }),
      Differing("cutoff 30 against 90", true, [](P v) { v[kCutoff] = 30; }, [](P v) { v[kCutoff] = 90; }),
      Differing("saw against pulse with the filter open", true,
                [](P v) { v[kCutoff] = 127; v[kPulseWidthA] = 64; },
                [](P v) { v[kCutoff] = 127; v[kPulseWidthA] = 64; v[kSawA] = 0; v[kPulseA] = 1; }),
      Differing("attack 0 against 12", true, [](P v) { v[kAttack] = 0; }, [](P v) { v[kAttack] = 12; }),
      Differing("resonance 0 against 60", true, [](P v) { v[kResonance] = 0; }, [](P v) { v[kResonance] = 60; }),
  };
}

TEST(SoundDistance, WhatCannotBeHeardLiesNearerThanAnyAudibleDifference) {
  double farthest_inaudible = 0, nearest_audible = 1e9;
  std::string report;
  for (const Pair& pair : Table()) {
    double by_sound = library::SoundDistance(PackRecord(pair.a), PackRecord(pair.b));
    double by_parameters = library::Distance(pair.a, pair.b);
    report += pair.what + ": by sound " + std::to_string(by_sound) + ", by parameters " +
              std::to_string(by_parameters) + "\n";
    if (pair.audible) nearest_audible = std::min(nearest_audible, by_sound);
    else farthest_inaudible = std::max(farthest_inaudible, by_sound);
  }
  EXPECT_LT(farthest_inaudible, nearest_audible) << report;
  // An audible difference is well clear of the quantisation's noise.
  EXPECT_GT(nearest_audible, 1.0) << report;
}

TEST(SoundDistance, IsZeroForTheSameSoundAndSymmetric) {
  const Pair pair = Table()[5];
  EXPECT_EQ(library::SoundDistance(PackRecord(pair.a), PackRecord(pair.a)), 0.0);
  EXPECT_EQ(library::SoundDistance(PackRecord(pair.a), PackRecord(pair.b)),
            library::SoundDistance(PackRecord(pair.b), PackRecord(pair.a)));
}

}  // namespace
