#pragma once
// What every tulvex-bank subcommand shares: its exit statuses, its one-line failures, and
// reading and writing the bank files it is given.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/bank_file_lock.h"
#include "interchange/bank_format.h"
#include "interchange/read_report.h"
#include "system/option_conventions.h"

namespace bank_tool {

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;  // the work failed (diff: the banks differ)
constexpr int kExitUsage = sys::kUsageErrorStatus;

// What the options shared by every subcommand ask for.
struct ToolSettings {
  bool quiet = false;                                     // no progress, warnings or notices
  std::optional<interchange::BankFormat> stream_format;  // the format of "-"
};
ToolSettings& Settings();

// The name that stands for standard input (as an input) and standard output (as an output).
constexpr const char* kStandardStream = "-";

// Writes "tulvex-bank: <line>" to `err` and gives `status`. A usage error is followed by the
// line that points to --help.
int Report(std::ostream& err, const std::string& line, int status = kExitFailed);
// The usage error's two lines, status kExitUsage.
int UsageError(std::ostream& err, const std::string& line);

// The format of a bank file by its extension, or of "-" by --format.
std::optional<interchange::BankFormat> FormatOf(const std::string& path);
// kExitSuccess when the format of `path` is known, else the usage error, reported.
int CheckExtension(std::ostream& err, const std::string& path);
// kExitSuccess unless `path` is "-", which a bank changed in place cannot be (a usage error).
int CheckChangedInPlace(std::ostream& err, const std::string& path);
// A warning or notice line, unless --quiet.
void Notice(std::ostream& err, const std::string& line);

// A bank file ("-": standard input) read into a cleared bank; warnings go to `err` as
// "tulvex-bank: FILE: ...". False after the one failure line.
bool LoadBank(std::ostream& err, const std::string& path, PatchBankData& bank,
              interchange::PatchSet* held = nullptr);
// Takes the lock of a bank file that is about to be changed (interchange/bank_file_lock.h),
// waiting for another writer; "-" needs none. False after the one line that names the file.
bool LockBank(std::ostream& err, const std::string& path, interchange::BankFileLock& lock);
// The bank written to `path` ("-": standard output; .syx and .mid: only `programs`), saying
// once that .syx and .mid keep no names. False after the failure line.
bool SaveBank(std::ostream& err, const std::string& path, const PatchBankData& bank,
              const interchange::PatchSet& programs = interchange::AllPatches());

// "patch 5 is empty" or "patches 5, 7, 9 are empty": the empty ones of `patches` named, for
// the one line that refuses to use them; "" when all of them hold data.
std::string EmptyPatchesText(const PatchBankData& bank, const std::vector<int>& patches);
// The name as JSON writes it, quoted, every byte told apart: "Brass     ", "A\u0000".
std::string QuotedName(const PatchName& name);

}  // namespace bank_tool
