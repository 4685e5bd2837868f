#pragma once
// The .syx file: raw System Exclusive messages, what every SysEx tool reads and sends.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace interchange {

// One program's message exactly as an upload sends it: F0 01 02 pp, the 32 record bytes, F7.
std::vector<uint8_t> ProgramMessage(int program, const PatchRecord& record);

// The messages of the given programs that hold data, in ascending order: an empty patch never
// becomes a program (with every patch holding data and all 100 given, the bytes of a whole
// upload). Fails, with the reason in `error`, when a record byte has bit 7 set: no SysEx file can hold it.
int WriteSyx(const PatchBankData& bank, const PatchSet& programs, std::vector<uint8_t>& bytes,
             std::string& error);
// Reads any sequence of SysEx messages (see sysex_reader.h); programs get generated names.
ReadReport ReadSyx(std::span<const uint8_t> bytes, PatchBankData& bank);

}  // namespace interchange
