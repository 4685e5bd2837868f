#pragma once
// Bank files of every format, read and written by name; the format follows the extension.
// Every file is written through the safe replacement: the old file stays intact on any failure.
#include <string>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace interchange {

// Files larger than this are refused unread: no bank in any format comes near it.
constexpr size_t kLargestBankFile = 64u << 20;

// Reads `path` into `bank` (which the caller clears first, or fills for a merge). The report's
// error is one line without the file name: an unknown extension, a file that cannot be read,
// or what the format's reader found.
ReadReport ReadBankFile(const std::string& path, PatchBankData& bank);

// Writes the bank to `path` in the format of its extension; for .syx and .mid only the
// programs in `programs` that hold data. "" when written, else the reason in one line (the old
// file, if any, stays as it was). Nothing is written when no patch would be.
std::string WriteBankFile(const std::string& path, const PatchBankData& bank,
                          const PatchSet& programs = AllPatches());

// Bytes of any size into a file through the safe replacement; "" or the reason.
std::string ReplaceFile(const std::string& path, const void* data, size_t size);

}  // namespace interchange
