#pragma once
// The bank file: the 100 patches of the bank, one 42-byte record after the other, no header.
// A record is the patch's 10 name bytes followed by its 32 record bytes.
#include <array>
#include <cstdint>
#include <cstdio>

#include "bank/patch_bank.h"

constexpr int kBankFileRecordSize = kNameLength + kRecordSize;      // 42
constexpr int kBankFileSize = kPatchCount * kBankFileRecordSize;    // 4200

using BankFileRecord = std::array<uint8_t, kBankFileRecordSize>;

// Record n of a bank file from name n and patch record n of the bank.
BankFileRecord BuildBankFileRecord(int n);
BankFileRecord BuildBankFileRecord(const PatchBankData& bank, int n);

// Takes a record apart into bank slot n: the 10 name bytes (the name then ends after them) and
// the 32 record bytes. A record whose first byte is NUL is empty and leaves the slot as it was.
// Returns 1 when the slot was loaded, 0 when the record was empty.
int TakeBankFileRecord(const BankFileRecord& record, int n);
int TakeBankFileRecord(const BankFileRecord& record, PatchBankData& bank, int n);

// The next whole record: 1 for a record, 0 at the end of the file (a trailing part-record is
// dropped), -1 on a read error.
int ReadBankFileRecord(std::FILE* file, BankFileRecord& record);

// Reads an open bank file into the bank, slot n from record n, at most 100 records; `loaded`
// (when given) is called with n after each slot that a record replaced. Returns 0 at the end of
// the file or after the 100th record, -1 on a read error (the slots read before it keep their
// new contents).
int ReadBankFile(std::FILE* file, void (*loaded)(int n));
