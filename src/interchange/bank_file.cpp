#include "interchange/bank_file.h"

#include <cstring>

BankFileRecord BuildBankFileRecord(const PatchBankData& bank, int n) {
  BankFileRecord record;
  std::memcpy(record.data(), bank.names[n].data(), kNameLength);
  std::memcpy(record.data() + kNameLength, bank.records[n].data(), kRecordSize);
  return record;
}

int TakeBankFileRecord(const BankFileRecord& record, PatchBankData& bank, int n) {
  if (record[0] == 0) return 0;
  PatchName& name = bank.names[n];
  std::memcpy(name.data(), record.data(), kNameLength);
  name[kNameLength] = '\0';
  std::memcpy(bank.records[n].data(), record.data() + kNameLength, kRecordSize);
  return 1;
}
