#pragma once
// The .TVX bank file in memory: 100 records of 42 bytes (10 name bytes, 32 record bytes).
#include <cstdint>
#include <span>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace interchange {

// The 4200 bytes of the bank's file.
std::vector<uint8_t> WriteTvx(const PatchBankData& bank);
// Loads the whole records the bytes hold into `bank` as Load does: a record whose name begins
// with a NUL is empty and leaves its slot as it was (the report holds the others); a trailing
// part-record and bytes after the 100th record are left out, with a warning. Never fails.
ReadReport ReadTvx(std::span<const uint8_t> bytes, PatchBankData& bank);

}  // namespace interchange
