#pragma once
// The proof of an upload: every program sent is asked for again and its dump compared byte for
// byte with the record that went into it. An upload alone only says the interface took the
// bytes; this says the instrument holds them.
#include <span>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "midi/bank_transfer.h"

struct ReadBackResult {
  TransferResult transfer;     // a dump that could not be read (its program named), else success
  int programs = 0;            // the programs to compare: each program the slots write, once
  int checked = 0;             // compared before the end (all of them unless a dump failed)
  std::vector<int> differing;  // the programs whose dump is not what was sent, in slot order
  bool Verified() const {
    return transfer.Succeeded() && differing.empty() && checked == programs;
  }
};

// For each program the slots write (the last slot that writes a program gives what it must hold),
// in slot order: `progress` with the program, a drain, the dump request and the dump read (its
// program number byte ignored, as a receive does), then the comparison. A dump shorter than 32
// bytes differs. Stops at the first dump that cannot be read.
ReadBackResult ReadBackPrograms(const PatchBankData& bank, std::span<const ProgramSlot> slots,
                                const TransferProgress& progress);

// One line: "verified 100 of 100"; "verified 98 of 100: programs 52, 57 differ"; "verified 40
// of 100, then program 40: no answer from the instrument".
std::string DescribeReadBack(const ReadBackResult& result);
