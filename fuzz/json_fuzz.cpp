// Any bytes read as a .json bank: it is read or refused with one line, a refused file leaves the
// bank as it was, and what was read writes and reads back to exactly the same bank and text.
#include <cstddef>
#include <cstdint>

#include "interchange/json_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PatchBankData bank{};
  bank.names[77].fill('q');
  PatchBankData before = bank;
  interchange::ReadReport report = interchange::ReadJson({data, size}, bank);
  Check(report.error.find('\n') == std::string::npos);
  if (!report.ok()) {
    Check(bank.records == before.records && bank.names == before.names);
    return 0;
  }
  // Again into an empty bank, the one the file's bank is written from.
  PatchBankData fresh{};
  Check(interchange::ReadJson({data, size}, fresh).ok());
  std::string text = interchange::WriteJson(fresh);
  PatchBankData again{};
  interchange::ReadReport second =
      interchange::ReadJson({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, again);
  Check(second.ok());
  Check(again.records == fresh.records && again.names == fresh.names);
  Check(interchange::WriteJson(again) == text);
  return 0;
}
