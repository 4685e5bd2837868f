#pragma once
// A sound's fingerprint: a fixed probe played on the software voice (C3, then C5, each held and
// let go) reduced to a few features that follow hearing, quantised to kFingerprintBytes bytes.
// Two sounds that differ only in what cannot be heard (an oscillator the mixer has silenced, an
// LFO at amount 0) have the same fingerprint; the distance between two fingerprints grows with
// how differently they sound. The layout and the distance are in features.h and distance.cpp.
#include <array>
#include <cstdint>
#include <span>

#include "bank/patch_bank.h"

namespace fingerprint {

// The probe: each note held this long, then this much of its release heard.
inline constexpr int kProbeNotes[] = {48, 72};  // C3, C5
inline constexpr double kHoldSeconds = 0.4;
inline constexpr double kReleaseSeconds = 0.3;

// Per note: 3 segments (attack, hold, release) of a 40-band log-mel spectrum, each kept as its
// mean level and 15 cosine coefficients; 10 points of the loudness envelope; 10 of the spectral
// centroid's path.
inline constexpr int kSegments = 3;
inline constexpr int kCoefficients = 15;
inline constexpr int kSlots = 10;
inline constexpr int kNoteBytes = kSegments * (1 + kCoefficients) + 2 * kSlots;
inline constexpr int kFingerprintBytes = kNoteBytes * static_cast<int>(std::size(kProbeNotes));

using Fingerprint = std::array<uint8_t, kFingerprintBytes>;

// The record played through the probe and reduced.
Fingerprint FingerprintOf(const PatchRecord& record);

// How differently two fingerprints sound: the root of the weighted mean squares of the
// differences, in decibels of the spectrum and loudness (a spectrum 6 dB louder throughout is
// distance 6). 0 for the same fingerprint. Both spans must hold kFingerprintBytes bytes; a span
// of another size is no fingerprint and gives kNoDistance.
inline constexpr double kNoDistance = -1;
double FingerprintDistance(std::span<const uint8_t> a, std::span<const uint8_t> b);

// The squared distance, for callers that only compare (the nearest of many).
double SquaredDistance(const uint8_t* a, const uint8_t* b);

// What the fingerprints of this program stand for: the voice as it renders and the features as
// they are taken. A fingerprint stored under another version is stale. The same for every call
// of one program (worked out once, from a few short renders).
int64_t FingerprintVersion();

}  // namespace fingerprint
