#pragma once
// The features of one probe note, from its samples: the log-mel spectrum of its attack, hold and
// release, its loudness envelope and the path of its spectral centroid, quantised into
// kNoteBytes bytes. Bytes, per note:
//   segment s (attack 0 to 80 ms, hold to key up, release after it), 16 bytes each:
//     mean level of the 40 bands, 0.5 dB a step from -100 dBFS
//     cosine coefficients 1 to 15 of the 40 band levels (orthonormal), 1 dB a step from -128
//   loudness of each 70 ms slot (EBU R 128 K-weighting), 0.5 LU a step from -100 LUFS
//   centroid of each 70 ms slot, 0.5 semitone a step above 20 Hz (0 where the slot is silent)
#include <cstdint>
#include <span>
#include <vector>

namespace fingerprint {

inline constexpr int kMelBands = 40;
inline constexpr double kLevelFloor = -90;     // dBFS a band or a slot is taken as silent below
inline constexpr double kLoudnessFloor = -80;  // LUFS

// `samples` of one note (padded with silence to the probe's length by the caller) into `out`.
void NoteFeatures(std::span<const float> samples, std::span<uint8_t> out);

}  // namespace fingerprint
