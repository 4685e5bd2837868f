#pragma once
// An ADSR envelope, one sample at a time: a straight rise to the peak, then RC curves to the
// sustain level and, once the key is up, to nothing. Times are the table's: the rise in the
// attack time, 99 % of the way down in the decay and release times.
namespace voice {

struct EnvelopeTimes {
  double attack = 0.002;
  double decay = 0.002;
  double sustain = 1.0;
  double release = 0.002;
};

class Envelope {
 public:
  void Set(const EnvelopeTimes& times, double sample_rate);
  // Key down: the rise starts from wherever the envelope stands (a retrigger does not click).
  void Start() { stage_ = Stage::kAttack; }
  // Key up: the release starts from where the envelope stands.
  void Stop() {
    if (stage_ != Stage::kIdle) stage_ = Stage::kRelease;
  }
  bool Idle() const { return stage_ == Stage::kIdle; }
  bool Released() const { return stage_ == Stage::kRelease || stage_ == Stage::kIdle; }
  float Level() const { return level_; }

  float Next() {
    switch (stage_) {
      case Stage::kAttack:
        level_ += attack_step_;
        if (level_ >= 1.0f) {
          level_ = 1.0f;
          stage_ = Stage::kDecay;
        }
        break;
      case Stage::kDecay:
        level_ = sustain_ + (level_ - sustain_) * decay_factor_;
        break;
      case Stage::kRelease:
        level_ *= release_factor_;
        // Well below -100 dB: the voice is done (and no value sinks into denormals).
        if (level_ < 1e-5f) {
          level_ = 0.0f;
          stage_ = Stage::kIdle;
        }
        break;
      case Stage::kIdle:
        break;
    }
    return level_;
  }

 private:
  enum class Stage { kIdle, kAttack, kDecay, kRelease };
  Stage stage_ = Stage::kIdle;
  float level_ = 0.0f;
  float attack_step_ = 1.0f;
  float decay_factor_ = 0.0f;
  float sustain_ = 1.0f;
  float release_factor_ = 0.0f;
};

}  // namespace voice
