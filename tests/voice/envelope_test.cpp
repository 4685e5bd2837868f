// The voice's time figures by measurement: attack, decay and release, glide, the LFO's rate.
#include <gtest/gtest.h>

#include <string>

#include "voice/render.h"
#include "voice/sound_analysis.h"

namespace {

constexpr size_t kWindow = 48;  // 1 ms, more than a period of C6

// A saw at C6 (1046.5 Hz) with the given envelope.
PatchRecord Enveloped(std::initializer_list<std::pair<int, int>> changes) {
  ParameterSet v = UnpackRecord(sound::Patch({{12, 48}}));
  for (auto [p, value] : changes) v[p - 1] = static_cast<uint8_t>(value);
  return PackRecord(v);
}

// The first window from `from` on whose level is on the far side of `level` (rising: at or
// above it; falling: below it), in seconds; -1 when none.
double TimeOf(const std::vector<double>& levels, size_t from, double level, bool rising) {
  for (size_t i = from; i < levels.size(); ++i)
    if (rising ? levels[i] >= level : levels[i] < level) return i * kWindow / sound::kRate;
  return -1.0;
}

// The envelope's steps: 2 ms times 6000 to the power step / 15 (the time of step 15 is 12 s).
const struct { int step; double seconds; } kTimes[] = {
    {4, 0.020349}, {6, 0.064907}, {8, 0.207035}, {10, 0.660385}};

TEST(VoiceEnvelopeTest, AttackRisesToThePeakInTheTablesTime) {
  for (const auto& c : kTimes) {
    SCOPED_TRACE("attack " + std::to_string(c.step));
    const std::vector<float> s =
        voice::Render(Enveloped({{35, c.step}}), voice::HeldChord({60}, c.seconds + 0.3));
    const std::vector<double> levels = sound::Levels(s, kWindow);
    const double peak = levels[static_cast<size_t>((c.seconds + 0.2) * 1000)];
    // A straight rise: from 10 % to 90 % of the peak takes 80 % of the time.
    const double rise = TimeOf(levels, 0, 0.9 * peak, true) - TimeOf(levels, 0, 0.1 * peak, true);
    EXPECT_NEAR(rise, 0.8 * c.seconds, 0.08 * c.seconds + 0.001);
  }
}

TEST(VoiceEnvelopeTest, DecayAndReleaseFallInTheTablesTime) {
  // Decay to a sustain of 0, and release from a full sustain: 99 % of the way (-40 dB) in the
  // table's time.
  for (const auto& c : kTimes) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    const std::vector<float> decay = voice::Render(Enveloped({{36, c.step}, {37, 0}}),
                                                   voice::HeldChord({60}, c.seconds * 2));
    const std::vector<double> d = sound::Levels(decay, kWindow);
    // The decay starts at the peak, when the attack (2 ms) is over.
    const auto peak = std::max_element(d.begin(), d.begin() + 5);
    const double peak_at = (peak - d.begin() + 0.5) * kWindow / sound::kRate;
    EXPECT_NEAR(TimeOf(d, 0, 0.01 * *peak, false) - peak_at, c.seconds, 0.1 * c.seconds);

    const std::vector<float> release =
        voice::Render(Enveloped({{38, c.step}}), voice::HeldChord({60}, 0.5));
    const std::vector<double> r = sound::Levels(release, kWindow);
    const double held = r[400];
    EXPECT_NEAR(TimeOf(r, 500, 0.01 * held, false) - 0.5, c.seconds, 0.1 * c.seconds);
  }
}

// The pitch (as a MIDI note) of each rising zero crossing to the next of a pure tone.
std::vector<std::pair<double, double>> PitchTrack(const std::vector<float>& s) {
  std::vector<std::pair<double, double>> track;
  double last = -1.0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
      const double at = (i - 1) + s[i - 1] / (s[i - 1] - s[i]);
      if (last >= 0.0)
        track.push_back({at / sound::kRate, 69.0 + 12.0 * std::log2(sound::kRate / (at - last) / 440.0)});
      last = at;
    }
  }
  return track;
}

// A triangle under a low cutoff: close enough to a sine for zero crossings.
PatchRecord PureTone(std::initializer_list<std::pair<int, int>> changes) {
  PatchRecord base = sound::Patch({{14, 0}, {15, 1}, {26, 76}});
  ParameterSet v = UnpackRecord(base);
  for (auto [p, value] : changes) v[p - 1] = static_cast<uint8_t>(value);
  return PackRecord(v);
}

TEST(VoiceEnvelopeTest, GlideTakesTheTablesTimeBetweenTwoNotes) {
  // C4 then C5: the pitch moves evenly, a step of the glide in the table's time
  // (10 ms times 300 to the power (step - 1) / 14).
  const struct { int step; double seconds; } cases[] = {{8, 0.173205}, {12, 0.883710}};
  for (const auto& c : cases) {
    SCOPED_TRACE("glide " + std::to_string(c.step));
    const voice::Performance two = {{0.0, 0.5, 60}, {0.5, c.seconds + 0.5, 72}};
    const auto track = PitchTrack(voice::Render(PureTone({{25, c.step}}), two));
    double reached = -1.0, halfway = -1.0;
    for (const auto& [t, pitch] : track) {
      if (t > 0.5 && halfway < 0 && pitch >= 66.0) halfway = t - 0.5;
      if (t > 0.5 && reached < 0 && pitch >= 71.8) reached = t - 0.5;
    }
    EXPECT_NEAR(halfway, 0.5 * c.seconds, 0.1 * c.seconds);
    EXPECT_NEAR(reached, c.seconds, 0.1 * c.seconds);
  }
}

TEST(VoiceEnvelopeTest, LfoRateIsTheTables) {
  // The LFO on both oscillators' frequency: the pitch swings round C4 at the table's rate
  // (0.1 Hz times 200 to the power step / 15).
  const struct { int step; double hertz; } cases[] = {{4, 0.410779}, {8, 1.687392}, {12, 6.931448}};
  for (const auto& c : cases) {
    SCOPED_TRACE("LFO " + std::to_string(c.step));
    const auto track =
        PitchTrack(voice::Render(PureTone({{6, c.step}, {8, 8}, {9, 1}}), voice::HeldChord({60}, 5.0)));
    // Upward crossings of the key's pitch, first to last.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < track.size(); ++i) {
      if (track[i].first > 5.0) break;
      if (track[i - 1].second < 60.0 && track[i].second >= 60.0) {
        if (first < 0) first = track[i].first;
        last = track[i].first;
        ++crossings;
      }
    }
    ASSERT_GE(crossings, 2);
    EXPECT_NEAR((crossings - 1) / (last - first), c.hertz, 0.05 * c.hertz);
  }
}

}  // namespace
