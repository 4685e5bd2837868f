#pragma once
// Reading a stream of System Exclusive messages into a bank: every message F0 01 02 pp, 32 data
// bytes, F7 (pp 0 to 99) fills program pp with a generated name. Shared by the .syx reader and,
// over the messages it gathers, the .mid reader.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace interchange {

// Where a byte of the stream stands in the file, for the messages that name an offset.
using FileOffset = std::function<size_t(size_t stream_position)>;

// Reads the stream, which must be nothing but whole SysEx messages and MIDI real-time bytes
// (0xF8 to 0xFF, skipped wherever they stand, with one warning). A message of another shape is
// skipped and named in one warning line; the same program twice: the later one is used, with a
// warning. Errors (a byte outside any message, a data byte with bit 7 set, a message without
// its F7, no program message at all) name the offset; the bank is then left as it was.
ReadReport ReadSysExStream(std::span<const uint8_t> stream, const FileOffset& offset,
                           PatchBankData& bank);

// Decimal offsets and "F0 43 10" style bytes in the lines above.
std::string OffsetText(size_t offset);
std::string HexBytes(std::span<const uint8_t> bytes, size_t at_most);

}  // namespace interchange
