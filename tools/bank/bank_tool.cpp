#include "bank_tool.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "interchange/json_format.h"
#include "system/option_conventions.h"
#include "system/shown_text.h"
#include "system/write_all.h"

namespace bank_tool {

namespace {

// "standard input" or "standard output" for "-", else the path itself.
std::string Shown(const std::string& path, bool output) {
  if (path != kStandardStream) return path;
  return output ? "standard output" : "standard input";
}

}  // namespace

ToolSettings& Settings() {
  static ToolSettings settings;
  return settings;
}

int Report(std::ostream& err, const std::string& line, int status) {
  // A line can carry a path or a name from outside.
  if (status == kExitUsage) return sys::UsageError(err, "tulvex-bank", sys::ShownText(line));
  err << "tulvex-bank: " << sys::ShownText(line) << "\n";
  return status;
}

int UsageError(std::ostream& err, const std::string& line) {
  return Report(err, line, kExitUsage);
}

void Notice(std::ostream& err, const std::string& line) {
  if (!Settings().quiet) Report(err, line);
}

std::optional<interchange::BankFormat> FormatOf(const std::string& path) {
  if (path == kStandardStream) return Settings().stream_format;
  return interchange::FormatOfPath(path);
}

int CheckExtension(std::ostream& err, const std::string& path) {
  if (FormatOf(path)) return kExitSuccess;
  if (path == kStandardStream)
    return UsageError(err, "-: standard input and output need --format " +
                               interchange::FormatWordList());
  return UsageError(err, path + ": " + interchange::UnknownExtension());
}

int CheckChangedInPlace(std::ostream& err, const std::string& path) {
  if (path != kStandardStream) return kExitSuccess;
  return UsageError(err, "-: a bank that is changed must be a file, not standard input");
}

bool LoadBank(std::ostream& err, const std::string& path, PatchBankData& bank,
              interchange::PatchSet* held) {
  bank = {};
  interchange::ReadReport report =
      path == kStandardStream
          ? interchange::ReadBankDescriptor(STDIN_FILENO, *FormatOf(path), bank)
          : interchange::ReadBankFile(path, bank);
  std::string shown = Shown(path, false);
  if (!report.ok()) {
    Report(err, shown + ": " + report.error);
    return false;
  }
  for (const std::string& warning : report.warnings) Notice(err, shown + ": " + warning);
  if (report.unlisted_warnings > 0)
    Notice(err, shown + ": " + std::to_string(report.unlisted_warnings) + " more warning" +
                    (report.unlisted_warnings == 1 ? "" : "s") + " not shown");
  if (held != nullptr) *held = report.held;
  return true;
}

bool LockBank(std::ostream& err, const std::string& path, interchange::BankFileLock& lock) {
  if (path == kStandardStream) return true;
  std::string error = lock.Acquire(path);
  if (error.empty()) return true;
  Report(err, path + ": " + error + "; nothing written");
  return false;
}

bool SaveBank(std::ostream& err, const std::string& path, const PatchBankData& bank,
              const interchange::PatchSet& programs) {
  interchange::BankFormat format = *FormatOf(path);
  std::string shown = Shown(path, true);
  std::string error;
  if (path == kStandardStream) {
    std::vector<uint8_t> bytes;
    error = interchange::EncodeBank(format, bank, programs, bytes);
    if (error.empty() && sys::WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()) != 0)
      error = std::string("write failed (") + std::strerror(errno) + ")";
  } else {
    error = interchange::WriteBankFile(path, bank, programs);
  }
  if (!error.empty()) {
    Report(err, shown + ": " + error);
    return false;
  }
  static bool names_told = false;
  if (!interchange::FormatCarriesNames(format) && !names_told) {
    names_told = true;
    Notice(err, shown + ": a " + std::string(interchange::FormatExtension(format)) +
                    " file keeps no patch names (programs read from it are named by number)");
  }
  return true;
}

std::string EmptyPatchesText(const PatchBankData& bank, const std::vector<int>& patches) {
  std::string numbers;
  int count = 0;
  for (int n : patches) {
    if (PatchHoldsData(bank, n)) continue;
    numbers += (count++ == 0 ? "" : ", ") + std::to_string(n);
  }
  if (count == 0) return "";
  return (count == 1 ? "patch " : "patches ") + numbers + (count == 1 ? " is" : " are") + " empty";
}

std::string QuotedName(const PatchName& name) {
  return interchange::Json(interchange::NameToJsonText(name)).dump(-1, ' ', true);
}

}  // namespace bank_tool
