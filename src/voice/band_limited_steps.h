#pragma once
// The corrections that turn a naive waveform's jumps and corners into band-limited ones: the
// difference between a band-limited step (ramp) and the ideal one, from a Kaiser-windowed sinc
// whose stop band starts at half the sample rate. A jump of size J at a time between samples adds
// J * StepResidual(x) to the sample x samples after it (x from -kStepHalfWidth to
// kStepHalfWidth); a change of slope S per sample adds S * RampResidual(x).
namespace voice {

inline constexpr int kStepHalfWidth = 16;

// 0 outside (-kStepHalfWidth, kStepHalfWidth).
float StepResidual(float x);
float RampResidual(float x);

// Adds the corrections of a jump `jump` and a slope change `slope` (per sample) that happened
// `ago` samples (0 to 1) before sample n to the 2 * kStepHalfWidth samples from n -
// kStepHalfWidth on, which lie in `ring` from index `first` on (the index taken & `mask`).
void AddCorrections(float* ring, unsigned mask, unsigned first, float ago, float jump,
                    float slope);

}  // namespace voice
