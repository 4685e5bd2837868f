#pragma once
// What every tulvex-bank subcommand shares: its exit statuses, its one-line failures, and
// reading and writing the bank files it is given.
#include <ostream>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace bank_tool {

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;  // the work failed (diff: the banks differ)
constexpr int kExitUsage = 2;

// Writes "tulvex-bank: <line>" to `err` and gives `status`.
int Report(std::ostream& err, const std::string& line, int status = kExitFailed);

// kExitSuccess when `path` has a bank file extension, else the usage error, reported.
int CheckExtension(std::ostream& err, const std::string& path);

// A bank file read into a cleared bank; warnings go to `err` as "tulvex-bank: FILE: ...".
// False after the one failure line.
bool LoadBank(std::ostream& err, const std::string& path, PatchBankData& bank,
              interchange::PatchSet* held = nullptr);
// The bank written to `path` (.syx and .mid: only `programs`). False after the failure line.
bool SaveBank(std::ostream& err, const std::string& path, const PatchBankData& bank,
              const interchange::PatchSet& programs = interchange::AllPatches());

// "patch 5 is empty" or "patches 5, 7, 9 are empty": the empty ones of `patches` named, for
// the one line that refuses to use them; "" when all of them hold data.
std::string EmptyPatchesText(const PatchBankData& bank, const std::vector<int>& patches);
// The name as JSON writes it, quoted, every byte told apart: "Brass     ", "A\u0000".
std::string QuotedName(const PatchName& name);

}  // namespace bank_tool
