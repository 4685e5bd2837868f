#include "bank_tool.h"

#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "interchange/json_format.h"

namespace bank_tool {

int Report(std::ostream& err, const std::string& line, int status) {
  err << "tulvex-bank: " << line << "\n";
  return status;
}

int CheckExtension(std::ostream& err, const std::string& path) {
  if (interchange::FormatOfPath(path)) return kExitSuccess;
  return Report(err, path + ": unknown extension: a bank file ends in .TVX, .syx, .mid or .json",
                kExitUsage);
}

bool LoadBank(std::ostream& err, const std::string& path, PatchBankData& bank,
              interchange::PatchSet* held) {
  bank = {};
  interchange::ReadReport report = interchange::ReadBankFile(path, bank);
  if (!report.ok()) {
    Report(err, path + ": " + report.error);
    return false;
  }
  for (const std::string& warning : report.warnings) Report(err, path + ": " + warning);
  if (report.unlisted_warnings > 0)
    Report(err, path + ": " + std::to_string(report.unlisted_warnings) + " more warning" +
                    (report.unlisted_warnings == 1 ? "" : "s") + " not shown");
  if (held != nullptr) *held = report.held;
  return true;
}

bool SaveBank(std::ostream& err, const std::string& path, const PatchBankData& bank,
              const interchange::PatchSet& programs) {
  std::string error = interchange::WriteBankFile(path, bank, programs);
  if (error.empty()) return true;
  Report(err, path + ": " + error);
  return false;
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
