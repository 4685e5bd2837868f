// Any bytes as an archive: walked to its end or refused with a reason, never a member larger
// than the limit handed on, and every member read by the formats room's reader of its name;
// the same bytes as a .tar.gz file too (inflated apart from libarchive).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
  auto visit = [](const std::string& name, std::span<const uint8_t> bytes) {
    Check(bytes.size() <= library::kLargestMember);
    Check(interchange::IsBankFileName(name));
    PatchBankData bank;
    interchange::ReadReport report = interchange::ReadBankBytes(name, bytes, bank);
    Check(report.error.find('\n') == std::string::npos);
  };
  auto refuse = [](const std::string&, const std::string& reason) { Check(!reason.empty()); };
  library::WalkArchiveBytes({data, size}, visit, refuse);
  static const std::string path = "/tmp/tulvex-archive-fuzz-" + std::to_string(getpid()) + ".tar.gz";
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  Check(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
  library::WalkArchiveFile(path, visit, refuse);
  return 0;
}
