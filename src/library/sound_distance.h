#pragma once
// How differently two sounds sound: the distance between their fingerprints (fingerprint.h), 0
// for sounds that sound the same, about 1 for a difference one can just hear, and larger as the
// difference grows (a spectrum 6 dB louder throughout is 6). The one measure of likeness by ear
// for every caller (like:, dupes --by-sound, the browser's compare view, breeding); each call
// plays both records through the probe, a few milliseconds. Library::SoundDistance does the
// same from the fingerprints a library keeps.
#include "bank/patch_bank.h"

namespace library {

double SoundDistance(const PatchRecord& a, const PatchRecord& b);

}  // namespace library
