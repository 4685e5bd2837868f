#pragma once
// Bank files of every format, read and written by name; the format follows the extension.
// Every file is written through the safe replacement: the old file stays intact on any failure.
// Standard input and output carry a bank of a format given by the caller.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/bank_format.h"
#include "interchange/file_replacement.h"
#include "interchange/read_report.h"

namespace interchange {

// Files larger than this are refused unread: no bank in any format comes near it.
constexpr size_t kLargestBankFile = 64u << 20;

// Reads `path` into `bank` (which the caller clears first, or fills for a merge). The report's
// error is one line without the file name: an unknown extension, a file that cannot be read,
// a name that is no regular file (a directory, a FIFO, a device: refused without waiting on
// it), or what the format's reader found.
ReadReport ReadBankFile(const std::string& path, PatchBankData& bank);
// The same from bytes already in memory (a file or an archive member) under the name `name`,
// whose extension gives the format: the same refusals and warnings as the file gives.
ReadReport ReadBankBytes(const std::string& name, std::span<const uint8_t> bytes,
                         PatchBankData& bank);
// The same from an open descriptor (standard input), read to its end.
ReadReport ReadBankDescriptor(int fd, BankFormat format, PatchBankData& bank);

// The bytes of the bank in `format`; for .syx and .mid only the programs in `programs` that
// hold data. "" or the reason in one line; nothing when no patch would be written.
std::string EncodeBank(BankFormat format, const PatchBankData& bank, const PatchSet& programs,
                       std::vector<uint8_t>& bytes);

// Writes the bank to `path` in the format of its extension (see EncodeBank). "" when written,
// else the reason in one line (the old file, if any, stays as it was).
std::string WriteBankFile(const std::string& path, const PatchBankData& bank,
                          const PatchSet& programs = AllPatches());

// The whole of the regular file `path`, at most kLargestBankFile bytes; "" or the reason
// (ReadBankFile's refusals of a name that is no regular file, a file too large).
std::string ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// Bytes of any size into a file through the safe replacement; "" or the reason.
std::string ReplaceFile(const std::string& path, const void* data, size_t size);
// The same with the bytes given by `write` (0 when all were taken, -1 at the first failure).
std::string ReplaceFileWith(const std::string& path,
                            const std::function<int(FileReplacement& file)>& write);

// Why `path` cannot take a new file, checked before any work is done: "" when it can, else
// "is a directory", "its folder does not exist" and the like.
std::string OutputPathProblem(const std::string& path);

}  // namespace interchange
