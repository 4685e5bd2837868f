#include "voice/oscillator_pair.h"

#include "voice/voice_table.h"

namespace voice {

// Out of the sample loop: a pair passes a jump or corner about once in a cycle.
template <int N>
void OscillatorPairs<N>::Events(int g, float increment_a, float increment_b, float width_a,
                                float width_b, float gain_a, float gain_b) {
  // Oscillator B, the master.
  const float b_from = phase_b_[g];
  const float b_to = b_from + increment_b;
  Crossings(b_, b_from, b_to, increment_b, width_b, 0.0f, gain_b);
  const bool b_wrapped = b_to >= 1.0f;
  phase_b_[g] = b_wrapped ? b_to - 1.0f : b_to;
  // Oscillator A, reset by B's wrap when synced.
  const float a_from = phase_a_[g];
  if (sync_ && b_wrapped) {
    const float reset_ago = phase_b_[g] / increment_b;  // samples since B's wrap
    const float a_at = a_from + increment_a * (1.0f - reset_ago);
    Crossings(a_, a_from, a_at, increment_a, width_a, reset_ago, gain_a);
    const float before = a_at >= 1.0f ? a_at - 1.0f : a_at;
    const float jump = Value(a_, 0.0f, width_a) - Value(a_, before, width_a);
    const float slope = Slope(a_, 0.0f, increment_a) - Slope(a_, before, increment_a);
    Correct(reset_ago, jump * gain_a, slope * gain_a);
    float phase = increment_a * reset_ago;
    if (phase >= 1.0f) phase -= 1.0f;
    phase_a_[g] = phase;
  } else {
    const float a_to = a_from + increment_a;
    Crossings(a_, a_from, a_to, increment_a, width_a, 0.0f, gain_a);
    phase_a_[g] = a_to >= 1.0f ? a_to - 1.0f : a_to;
  }
}

template class OscillatorPairs<1>;
template class OscillatorPairs<kVoiceCount>;

}  // namespace voice
