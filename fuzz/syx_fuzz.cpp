// Any bytes read as a .syx file: it is read or refused with one line, a refused file leaves the
// bank as it was, and what was read writes and reads back to the same programs.
#include <cstddef>
#include <cstdint>

#include "interchange/syx_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

PatchBankData Marked() {
  PatchBankData bank;
  for (int n = 0; n < kPatchCount; ++n) {
    bank.names[n].fill('\x5A');
    bank.records[n].fill(0x5A);
  }
  return bank;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const PatchBankData marked = Marked();
  PatchBankData bank = marked;
  interchange::ReadReport report = interchange::ReadSyx({data, size}, bank);
  Check(report.error.find('\n') == std::string::npos);
  if (!report.ok()) {
    Check(bank.records == marked.records && bank.names == marked.names);
    return 0;
  }
  Check(report.held.any());
  std::vector<uint8_t> written;
  std::string error;
  Check(interchange::WriteSyx(bank, report.held, written, error) == 0);
  PatchBankData again = marked;
  interchange::ReadReport second = interchange::ReadSyx(written, again);
  Check(second.ok() && second.warnings.empty() && second.held == report.held);
  Check(again.records == bank.records && again.names == bank.names);
  return 0;
}
