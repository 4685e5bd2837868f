#include "interchange/tvx_format.h"

#include <algorithm>
#include <string>

#include "interchange/bank_file.h"

namespace interchange {

std::vector<uint8_t> WriteTvx(const PatchBankData& bank) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kBankFileSize);
  for (int n = 0; n < kPatchCount; ++n) {
    BankFileRecord record = BuildBankFileRecord(bank, n);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

ReadReport ReadTvx(std::span<const uint8_t> bytes, PatchBankData& bank) {
  ReadReport report;
  report.held = AllPatches();
  size_t whole = std::min<size_t>(bytes.size() / kBankFileRecordSize, kPatchCount);
  for (size_t n = 0; n < whole; ++n) {
    BankFileRecord record;
    std::copy_n(bytes.begin() + static_cast<long>(n * kBankFileRecordSize), record.size(),
                record.begin());
    TakeBankFileRecord(record, bank, static_cast<int>(n));
  }
  if (bytes.size() != static_cast<size_t>(kBankFileSize)) {
    report.warnings.push_back(
        std::to_string(bytes.size()) + " bytes, not " + std::to_string(kBankFileSize) + ": " +
        std::to_string(whole) + " whole records read" +
        (bytes.size() > static_cast<size_t>(kBankFileSize) ? ", the bytes after them ignored"
                                                           : ""));
  }
  return report;
}

}  // namespace interchange
