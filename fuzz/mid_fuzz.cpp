// Any bytes read as a .mid file: it is read or refused with one line, a refused file leaves the
// bank as it was, and what was read writes and reads back to the same programs.
#include <cstddef>
#include <cstdint>

#include "interchange/mid_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PatchBankData bank{};
  bank.records[50].fill(0x0C);
  PatchBankData before = bank;
  interchange::ReadReport report = interchange::ReadMid({data, size}, bank);
  Check(report.error.find('\n') == std::string::npos);
  if (!report.ok()) {
    Check(bank.records == before.records && bank.names == before.names);
    return 0;
  }
  std::vector<uint8_t> written;
  std::string error;
  Check(interchange::WriteMid(bank, report.held, written, error) == 0);
  PatchBankData again = before;
  interchange::ReadReport second = interchange::ReadMid(written, again);
  Check(second.ok() && second.warnings.empty() && second.held == report.held);
  Check(again.records == bank.records && again.names == bank.names);
  return 0;
}
