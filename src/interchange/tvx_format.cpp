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

int WriteTvxRecords(const PatchBankData& bank, FileReplacement& file,
                    const RecordProgress& written) {
  for (int n = 0; n < kPatchCount; ++n) {
    BankFileRecord record = BuildBankFileRecord(bank, n);
    if (file.Write(record.data(), record.size()) != 0) return -1;
    if (written) written(n);
  }
  return 0;
}

ReadReport ReadTvx(std::span<const uint8_t> bytes, PatchBankData& bank,
                   const RecordProgress& loaded) {
  ReadReport report;
  size_t whole = std::min<size_t>(bytes.size() / kBankFileRecordSize, kPatchCount);
  for (size_t n = 0; n < whole; ++n) {
    BankFileRecord record;
    std::copy_n(bytes.begin() + static_cast<long>(n * kBankFileRecordSize), record.size(),
                record.begin());
    if (TakeBankFileRecord(record, bank, static_cast<int>(n))) {
      report.held.set(n);
      if (loaded) loaded(static_cast<int>(n));
    }
  }
  if (bytes.size() != static_cast<size_t>(kBankFileSize)) {
    report.Warn(
        std::to_string(bytes.size()) + " bytes, not " + std::to_string(kBankFileSize) + ": " +
        std::to_string(whole) + " whole records read" +
        (bytes.size() > static_cast<size_t>(kBankFileSize) ? ", the bytes after them ignored"
                                                           : ""));
  }
  return report;
}

int ReadTvxFile(std::FILE* file, PatchBankData& bank, const RecordProgress& loaded) {
  std::vector<uint8_t> bytes(kBankFileSize);
  size_t got = 0;
  while (got < bytes.size()) {
    size_t more = std::fread(bytes.data() + got, 1, bytes.size() - got, file);
    if (more == 0) break;
    got += more;
  }
  bool failed = got < bytes.size() && std::ferror(file);
  bytes.resize(got);
  ReadTvx(bytes, bank, loaded);
  return failed ? -1 : 0;
}

}  // namespace interchange
