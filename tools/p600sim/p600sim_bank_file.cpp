#include "p600sim_bank_file.h"

#include <cstdio>

#include "bank/patch_bank.h"
#include "interchange/bank_format.h"
#include "interchange/bank_io.h"

interchange::ReadReport LoadBankFile(SimulatedProphet& prophet, const std::string& path) {
  PatchBankData bank{};
  interchange::ReadReport report = interchange::ReadBankFile(path, bank);
  if (!report.ok()) return report;
  if (report.held.none()) {
    report.error = "the file holds no program";
    return report;
  }
  for (int n = 0; n < kPatchCount; ++n)
    if (report.held[n]) prophet.Program(n) = bank.records[n];
  return report;
}

std::string SaveBankFile(const SimulatedProphet& prophet, const std::string& path) {
  PatchBankData bank{};
  for (int n = 0; n < kPatchCount; ++n) {
    char name[kNameLength + 1];
    std::snprintf(name, sizeof name, "Program%3d", n % 1000);
    for (int i = 0; i < kNameLength; ++i) bank.names[n][i] = name[i];
    bank.records[n] = prophet.Program(n);
  }
  return interchange::WriteBankFile(path, bank);
}

std::string SaveBankFileProblem(const std::string& path) {
  if (!interchange::FormatOfPath(path)) return interchange::UnknownExtension();
  return interchange::OutputPathProblem(path);
}
