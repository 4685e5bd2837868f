/*
 * Copies patches between the bank and fixed-size file records, name bytes first. A record's
 * position in the file decides its slot, so an empty record still uses up a number and the one
 * after it goes to the next slot.
 */
#include "interchange/bank_file.h"

#include <cstring>

BankFileRecord BuildBankFileRecord(int n) { return BuildBankFileRecord(PatchBank, n); }

BankFileRecord BuildBankFileRecord(const PatchBankData& bank, int n) {
  // Left unset here because the two copies, 10 and 32 bytes, fill all 42.
  BankFileRecord record;
  std::memcpy(record.data(), bank.names[n].data(), kNameLength);
  std::memcpy(record.data() + kNameLength, bank.records[n].data(), kRecordSize);
  return record;
}

int TakeBankFileRecord(const BankFileRecord& record, int n) {
  return TakeBankFileRecord(record, PatchBank, n);
}

int TakeBankFileRecord(const BankFileRecord& record, PatchBankData& bank, int n) {
  if (record[0] == 0) return 0;
  PatchName& name = bank.names[n];
  std::memcpy(name.data(), record.data(), kNameLength);
  // The file carries no NUL for a full ten-character name, so it is added here.
  name[kNameLength] = '\0';
  std::memcpy(bank.records[n].data(), record.data() + kNameLength, kRecordSize);
  return 1;
}

int ReadBankFileRecord(std::FILE* file, BankFileRecord& record) {
  size_t got = std::fread(record.data(), 1, record.size(), file);
  if (got == record.size()) return 1;
  return std::ferror(file) ? -1 : 0;
}

int ReadBankFile(std::FILE* file, void (*loaded)(int n)) {
  BankFileRecord record;
  for (int n = 0; n < kPatchCount; ++n) {
    int status = ReadBankFileRecord(file, record);
    if (status <= 0) return status;
    if (TakeBankFileRecord(record, n) && loaded != nullptr) loaded(n);
  }
  return 0;
}
