#pragma once
// The .TVX bank file's record: the 100 patches of the bank, one 42-byte record after the other,
// no header. A record is the patch's 10 name bytes followed by its 32 record bytes.
#include <array>
#include <cstdint>

#include "bank/patch_bank.h"

constexpr int kBankFileRecordSize = kNameLength + kRecordSize;      // 42
constexpr int kBankFileSize = kPatchCount * kBankFileRecordSize;    // 4200

using BankFileRecord = std::array<uint8_t, kBankFileRecordSize>;

// Record n of a bank file from name n and patch record n of the bank.
BankFileRecord BuildBankFileRecord(const PatchBankData& bank, int n);

// Takes a record apart into bank slot n: the 10 name bytes (the name then ends after them) and
// the 32 record bytes. A record whose first byte is NUL is empty and leaves the slot as it was.
// Returns 1 when the slot was loaded, 0 when the record was empty.
int TakeBankFileRecord(const BankFileRecord& record, PatchBankData& bank, int n);
