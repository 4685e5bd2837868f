#include "voice/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "voice/envelope.h"
#include "voice/ladder_filter.h"
#include "voice/oscillator_pair.h"
#include "voice/patch_settings.h"
#include "voice/voice_table.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace voice {
namespace {

constexpr double kRate = kSampleRate;
// Pitch, cutoff and the envelope's depth are worked out once per this many samples; the
// oscillators, poly mod from B and the envelopes' levels every sample.
constexpr int kControlSamples = 16;
// Above this the oscillators would fold back: the highest pitch any setting reaches.
constexpr float kMaxIncrement = 0.45f;
// The LFO's swing of the pulse widths at its full amount, and how much farther than the
// oscillators' pitch the cutoff swings.
constexpr double kLfoWidthSwing = 0.45;
constexpr double kLfoFilterRatio = 3.0;

// Flush-to-zero and denormals-are-zero while rendering, on processors that have them.
class DenormalGuard {
 public:
  DenormalGuard() {
#if defined(__SSE__)
    saved_ = _mm_getcsr();
    _mm_setcsr(saved_ | 0x8040);
#endif
  }
  ~DenormalGuard() {
#if defined(__SSE__)
    _mm_setcsr(saved_);
#endif
  }

 private:
  unsigned saved_ = 0;
};

struct Voice {
  OscillatorPairs<1> oscillators;  // its own, when not in unison
  LadderFilter filter;
  Envelope filter_envelope, amp_envelope;
  double pitch = 60.0;        // the note sounding now, glide included
  double glide_from = 60.0;
  double glide_to = 60.0;
  double glide_left = 0.0;    // seconds
  double detune = 0.0;        // semitones (unison)
  int key = -1;               // the key press holding the voice, -1 when none
  int64_t released_at = -1;   // sample at which its key went up
  bool used = false;
};

struct KeyEvent {
  int64_t at;
  bool down;
  int key;  // index into the performance
};

class Engine {
 public:
  Engine(const PatchRecord& record, const Performance& performance)
      : settings_(SettingsOf(record)), performance_(performance) {
    for (int i = 0; i < kVoiceCount; ++i) {
      Voice& v = voices_[i];
      v.oscillators.Set(settings_);
      v.filter_envelope.Set(settings_.filter_envelope, kRate);
      v.amp_envelope.Set(settings_.amp_envelope, kRate);
      if (settings_.unison)
        v.detune = kUnisonSpreadCents / 100.0 * (i / (kVoiceCount - 1.0) - 0.5);
    }
    unison_.Set(settings_);
    lfo_increment_ = settings_.lfo_hertz / kRate;
  }

  void KeyDown(int key, double note) {
    if (settings_.unison) {
      held_.push_back(key);
      for (Voice& v : voices_) Play(v, key, note);
      return;
    }
    Play(voices_[FreeVoice()], key, note);
  }

  void KeyUp(int key, int64_t now) {
    if (settings_.unison) {
      held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
      if (!held_.empty()) {
        // The voices go on to the key still held that went down last, without a new attack.
        const int back = held_.back();
        for (Voice& v : voices_) {
          GlideTo(v, NoteOf(back));
          v.key = back;
        }
        return;
      }
    }
    for (Voice& v : voices_) {
      if (v.key != key) continue;
      v.key = -1;
      v.released_at = now;
      v.filter_envelope.Stop();
      v.amp_envelope.Stop();
    }
  }

  // `count` samples into `out`.
  void Run(float* out, int count) {
    for (int done = 0; done < count;) {
      const int n = std::min(kControlSamples, count - done);
      Block(out + done, n);
      done += n;
    }
  }

  bool Silent() const {
    return std::all_of(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return v.amp_envelope.Level() < kSilenceLevel; });
  }

  double NoteOf(int key) const {
    return std::clamp(performance_[key].note, 0, 127);
  }

 private:
  int FreeVoice() const {
    // A voice no key holds: the one whose key went up last (it glides from its note), else one
    // never used; with every voice held, the one held longest is taken.
    int best = -1;
    for (int i = 0; i < kVoiceCount; ++i) {
      const Voice& v = voices_[i];
      if (v.key >= 0) continue;
      if (best < 0 || v.released_at > voices_[best].released_at) best = i;
    }
    if (best >= 0) return best;
    best = 0;
    for (int i = 1; i < kVoiceCount; ++i)
      if (performance_[voices_[i].key].start < performance_[voices_[best].key].start) best = i;
    return best;
  }

  void GlideTo(Voice& v, double note) {
    if (!v.used || settings_.glide <= 0.0) {
      v.pitch = v.glide_to = note;
      v.glide_left = 0.0;
    } else {
      v.glide_from = v.pitch;
      v.glide_to = note;
      v.glide_left = settings_.glide;
    }
    v.used = true;
  }

  void Play(Voice& v, int key, double note) {
    if (!v.used) v.filter.Excite();
    GlideTo(v, note);
    v.key = key;
    v.filter_envelope.Start();
    v.amp_envelope.Start();
  }

  float Lfo() const {
    if (settings_.lfo_square) return lfo_phase_ < 0.5 ? 1.0f : -1.0f;
    return static_cast<float>(lfo_phase_ < 0.5 ? 4.0 * lfo_phase_ - 1.0 : 3.0 - 4.0 * lfo_phase_);
  }

  void Block(float* out, int n) {
    const PatchSettings& s = settings_;
    const double block_seconds = n / kRate;
    const float lfo = Lfo();
    lfo_phase_ += lfo_increment_ * n;
    lfo_phase_ -= std::floor(lfo_phase_);
    const double lfo_pitch = s.lfo_to_frequency ? s.lfo_semitones * lfo : 0.0;
    const double lfo_cutoff = s.lfo_to_filter ? s.lfo_semitones * kLfoFilterRatio * lfo : 0.0;
    const double lfo_width =
        s.lfo_to_pulse_width ? kLfoWidthSwing * s.lfo_semitones / 12.0 * lfo : 0.0;
    const float width_a = static_cast<float>(std::clamp(s.a.pulse_width + lfo_width, 0.02, 0.98));
    const float width_b = static_cast<float>(std::clamp(s.b.pulse_width + lfo_width, 0.02, 0.98));
    const double angle = s.mix_b * M_PI / 2.0;
    const float gain_a = static_cast<float>(std::cos(angle));
    const float gain_b = static_cast<float>(std::sin(angle));
    std::fill(out, out + n, 0.0f);

    // In unison every voice plays the same key with the same envelopes: their oscillators
    // (each detuned) are summed into the first voice's filter and amplifier, which is the same
    // sound as six filters in step, for a sixth of the work.
    const int group = s.unison ? kVoiceCount : 1;
    for (int lead = 0; lead < kVoiceCount; lead += group) {
      Voice& v = voices_[lead];
      if (v.amp_envelope.Idle()) continue;
      if (v.glide_left > 0.0) {
        v.glide_left = std::max(0.0, v.glide_left - block_seconds);
        v.pitch = v.glide_to + (v.glide_from - v.glide_to) * (v.glide_left / s.glide);
      }
      const float fenv = v.filter_envelope.Level();
      const double poly_env = s.poly_envelope * fenv;
      std::array<float, kVoiceCount> inc_a{}, inc_b{}, b_now{};
      for (int g = 0; g < group; ++g) {
        const Voice& o = voices_[lead + g];
        const double pitch = v.pitch + o.detune;
        const double pitch_a = pitch + s.a.semitones + lfo_pitch + (s.poly_to_a ? poly_env : 0.0);
        const double pitch_b = pitch + s.b.semitones + lfo_pitch;
        inc_a[g] = static_cast<float>(std::min<double>(kMaxIncrement, NoteHertz(pitch_a) / kRate));
        inc_b[g] = static_cast<float>(std::min<double>(kMaxIncrement, NoteHertz(pitch_b) / kRate));
        b_now[g] = group == 1 ? o.oscillators.BValue(0, width_b) : unison_.BValue(g, width_b);
      }
      const double cutoff_semitones = s.envelope_semitones * fenv + lfo_cutoff +
                                      s.tracking * (v.pitch - kTrackingCentreNote) +
                                      (s.poly_to_filter ? poly_env : 0.0);
      const double cutoff = s.cutoff * std::exp2(cutoff_semitones / 12.0);
      v.filter.Set(cutoff, s.feedback, kRate);
      // Poly mod from B moves A's pitch (and the cutoff) at the audio rate.
      const bool b_to_a = s.poly_b > 0.0 && s.poly_to_a;
      const bool b_to_filter = s.poly_b > 0.0 && s.poly_to_filter;
      const float b_depth = static_cast<float>(s.poly_b / 12.0);
      // The sample loop, with the group's size known to the compiler (one voice, or all).
      const auto samples = [&](auto& oscillators, auto size) {
        constexpr int kGroup = decltype(size)::value;
        constexpr float kShare = 1.0f / kGroup;
        std::array<float, kGroup> inc;
        for (int g = 0; g < kGroup; ++g) inc[g] = inc_a[g];
        for (int i = 0; i < n; ++i) {
          if (b_to_a)
            for (int g = 0; g < kGroup; ++g)
              inc[g] = std::min(kMaxIncrement, inc_a[g] * std::exp2(b_depth * b_now[g]));
          const float x = oscillators.Next(inc.data(), inc_b.data(), width_a, width_b, gain_a,
                                           gain_b, b_now.data());
          float b_sum = 0.0f;
          if (b_to_filter)
            for (int g = 0; g < kGroup; ++g) b_sum += b_now[g];
          if (b_to_filter && (i & 3) == 0)
            v.filter.SetFast(cutoff * std::exp2(b_depth * b_sum * kShare), s.feedback, kRate);
          v.filter_envelope.Next();
          const float y = v.filter.Process(x * kShare);
          out[i] += y * static_cast<float>(kGroup) * v.amp_envelope.Next();
        }
      };
      if (group == 1)
        samples(v.oscillators, std::integral_constant<int, 1>{});
      else
        samples(unison_, std::integral_constant<int, kVoiceCount>{});
      v.filter.Flush();
    }
    // The output stage: a fixed gain, the coupling capacitor's high-pass (10 Hz), a soft limit.
    for (int i = 0; i < n; ++i) {
      const float x = out[i] * static_cast<float>(kOutputGain);
      const float y = x - dc_in_ + kDcPole * dc_out_;
      dc_in_ = x;
      dc_out_ = std::fabs(y) < 1e-20f ? 0.0f : y;
      out[i] = Limit(y);
    }
  }

  static float Limit(float x) {
    constexpr float kKnee = 0.5f, kRoom = 0.49f;
    const float a = std::fabs(x);
    if (!(a > kKnee)) return a == a ? x : 0.0f;
    const float limited = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return x < 0.0f ? -limited : limited;
  }

  static constexpr float kDcPole = static_cast<float>(1.0 - 2.0 * M_PI * 10.0 / kRate);
  PatchSettings settings_;
  const Performance& performance_;
  std::array<Voice, kVoiceCount> voices_{};
  OscillatorPairs<kVoiceCount> unison_;  // the voices' oscillators in unison, detuned
  std::vector<int> held_;
  double lfo_phase_ = 0.0;
  double lfo_increment_ = 0.0;
  float dc_in_ = 0.0f, dc_out_ = 0.0f;
};

// A time as a sample number: nothing before 0 (NaN included), nothing after kMaxPerformanceSeconds.
int64_t SampleOf(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return static_cast<int64_t>(std::min(seconds, kMaxPerformanceSeconds) * kRate + 0.5);
}

}  // namespace

Performance HeldChord(const std::vector<int>& notes, double hold) {
  Performance performance;
  for (int note : notes) performance.push_back({0.0, hold, note});
  return performance;
}

Performance Phrase(int note) {
  // A held note (attack, decay, the LFO), steps up a fifth and an octave and back (glide), and
  // a chord held to the end (release).
  return {{0.0, 0.9, note},          {0.9, 0.3, note + 7},      {1.2, 0.3, note + 12},
          {1.5, 0.3, note + 7},      {1.8, 1.2, note},          {1.8, 1.2, note + 4},
          {1.8, 1.2, note + 7}};
}

std::vector<float> Render(const PatchRecord& record, const Performance& performance) {
  return Render(record, performance, kMaxReleaseSeconds);
}

std::vector<float> Render(const PatchRecord& record, const Performance& performance,
                          double release_limit) {
  DenormalGuard guard;
  std::vector<KeyEvent> events;
  int64_t last_up = 0;
  for (int k = 0; k < static_cast<int>(performance.size()); ++k) {
    const int64_t down = SampleOf(performance[k].start);
    const int64_t up = down + std::max<int64_t>(1, SampleOf(performance[k].hold));
    events.push_back({down, true, k});
    events.push_back({up, false, k});
    last_up = std::max(last_up, up);
  }
  // At the same sample a key goes up before another goes down.
  std::stable_sort(events.begin(), events.end(), [](const KeyEvent& x, const KeyEvent& y) {
    return x.at != y.at ? x.at < y.at : (!x.down && y.down);
  });

  Engine engine(record, performance);
  std::vector<float> samples;
  const int64_t end_limit = last_up + SampleOf(std::min(release_limit, kMaxReleaseSeconds));
  samples.reserve(static_cast<size_t>(last_up + kSampleRate / 2));
  size_t next = 0;
  int64_t now = 0;
  constexpr int kWindow = kSampleRate / 100;  // 10 ms
  while (now < end_limit) {
    while (next < events.size() && events[next].at <= now) {
      const KeyEvent& e = events[next++];
      if (e.down)
        engine.KeyDown(e.key, engine.NoteOf(e.key));
      else
        engine.KeyUp(e.key, now);
    }
    int64_t until = std::min<int64_t>(end_limit, now + kWindow);
    if (next < events.size()) until = std::min(until, events[next].at);
    const size_t first = samples.size();
    samples.resize(first + static_cast<size_t>(until - now));
    engine.Run(samples.data() + first, static_cast<int>(until - now));
    now = until;
    if (now >= last_up && next >= events.size()) {
      float peak = 0.0f;
      for (size_t i = first; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
      if (peak < kSilenceLevel && engine.Silent()) break;
    }
  }
  return samples;
}

}  // namespace voice
