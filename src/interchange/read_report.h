#pragma once
// What reading a bank file gave: why it failed, or the warnings and the patches it held.
#include <bitset>
#include <string>
#include <vector>

#include "bank/patch_bank.h"

namespace interchange {

using PatchSet = std::bitset<kPatchCount>;

// Warnings listed one by one; the rest are only counted, so that a file of a million faults
// gives a short report.
constexpr size_t kListedWarnings = 10;

struct ReadReport {
  std::string error;                  // one line; empty when the file was read
  std::vector<std::string> warnings;  // one line each, the first kListedWarnings
  size_t unlisted_warnings = 0;       // the warnings after those
  PatchSet held;                      // the patches the file holds data for
  bool ok() const { return error.empty(); }

  void Warn(std::string line) {
    if (warnings.size() < kListedWarnings)
      warnings.push_back(std::move(line));
    else
      ++unlisted_warnings;
  }
  // The warnings of `later` after these, within the same bound.
  void AddWarnings(const ReadReport& later) {
    for (const std::string& line : later.warnings) Warn(line);
    unlisted_warnings += later.unlisted_warnings;
  }
};

// Every patch 0 to 99.
inline PatchSet AllPatches() { return PatchSet().set(); }

// The patches of the bank that hold data (bank/patch_bank.h).
inline PatchSet PatchesHoldingData(const PatchBankData& bank) {
  PatchSet holding;
  for (int n = 0; n < kPatchCount; ++n) holding[n] = PatchHoldsData(bank, n);
  return holding;
}

}  // namespace interchange
