#pragma once
// The .mid file (Standard MIDI File): read for the SysEx events of format 0 and 1 files, written
// as a format 0 file whose one track holds the program messages, spaced for the instrument.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace interchange {

// Time from the start of one program message to the next in a written file: the message's time
// on the wire at MIDI speed (37 bytes of 320 microseconds) and 20 ms for the instrument to store
// it, rounded up.
constexpr int kMidMessageSpacingMilliseconds = 40;

// A format 0 file: a tempo of one quarter note a second at 1000 ticks a quarter (one tick a
// millisecond), then the messages of the given programs that hold data in ascending order, one
// spacing apart. Fails as WriteSyx does for a record byte with bit 7 set.
int WriteMid(const PatchBankData& bank, const PatchSet& programs, std::vector<uint8_t>& bytes,
             std::string& error);
// Gathers the SysEx events of every track (F0 events, F7 continuation events joined to the
// message they continue), in the order of their time, and reads them as a .syx stream. Bytes
// after the tracks and events after a track's End of Track are left out, with a warning.
ReadReport ReadMid(std::span<const uint8_t> bytes, PatchBankData& bank);

}  // namespace interchange
