#pragma once
// What reading a bank file gave: why it failed, or the warnings and the patches it held.
#include <bitset>
#include <string>
#include <vector>

#include "bank/patch_bank.h"

namespace interchange {

using PatchSet = std::bitset<kPatchCount>;

struct ReadReport {
  std::string error;                  // one line; empty when the file was read
  std::vector<std::string> warnings;  // one line each
  PatchSet held;                      // the patches the file holds data for
  bool ok() const { return error.empty(); }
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
