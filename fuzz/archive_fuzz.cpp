// Any bytes as an archive: walked to its end or refused with a reason, never a member larger
// than the limit handed on, and every member read by the formats room's reader of its name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "library/archive_walk.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  library::WalkArchiveBytes(
      {data, size},
      [](const std::string& name, std::span<const uint8_t> bytes) {
        Check(bytes.size() <= library::kLargestMember);
        Check(interchange::IsBankFileName(name));
        PatchBankData bank;
        interchange::ReadReport report = interchange::ReadBankBytes(name, bytes, bank);
        Check(report.error.find('\n') == std::string::npos);
      },
      [](const std::string&, const std::string& reason) { Check(!reason.empty()); });
  return 0;
}
