#pragma once
// The .TVX bank file: 100 records of 42 bytes (10 name bytes, 32 record bytes). The one reader and
// the one writer of the format, for the Load and Save screens and for tulvex-bank alike.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/file_replacement.h"
#include "interchange/read_report.h"

namespace interchange {

// Called with the slot n (0 to 99) after each record read into it or written from it.
using RecordProgress = std::function<void(int n)>;

// The 4200 bytes of the bank's file.
std::vector<uint8_t> WriteTvx(const PatchBankData& bank);
// The same 4200 bytes into a replacement begun by the caller, one record at a time, `written`
// after each: 0 when every record was taken, -1 at the first that was not.
int WriteTvxRecords(const PatchBankData& bank, FileReplacement& file,
                    const RecordProgress& written = {});

// Loads the whole records the bytes hold into `bank` as Load does: a record whose name begins
// with a NUL is empty and leaves its slot as it was (`loaded` is called for every other one, and
// the report holds them); a trailing part-record and bytes after the 100th record are left out,
// with a warning. Never fails.
ReadReport ReadTvx(std::span<const uint8_t> bytes, PatchBankData& bank,
                   const RecordProgress& loaded = {});
// Reads an open file's first 4200 bytes and loads them as ReadTvx does. 0 at the end of the file
// or after the 100th record, -1 on a read error (the whole records before it are loaded).
int ReadTvxFile(std::FILE* file, PatchBankData& bank, const RecordProgress& loaded = {});

}  // namespace interchange
