#pragma once
// A bank file's bytes, already in memory (a file or an archive member), read by the formats
// room's reader of the format its name's extension gives.
#include <cstdint>
#include <span>
#include <string>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace library {

// Bank files and archive members larger than this are refused unread.
constexpr size_t kLargestMember = 64u << 20;

// True when `name` ends in a bank file extension (.TVX, .syx, .mid, .json in any case).
bool IsBankFileName(const std::string& name);
// Reads into `bank` (cleared first); the report's error names what was wrong.
interchange::ReadReport ReadBankBytes(const std::string& name, std::span<const uint8_t> bytes,
                                      PatchBankData& bank);
// A file of at most `limit` bytes, whole; "" or the reason.
std::string ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);

}  // namespace library
