#include "library/bank_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "interchange/bank_format.h"
#include "interchange/json_format.h"
#include "interchange/mid_format.h"
#include "interchange/syx_format.h"
#include "interchange/tvx_format.h"

namespace library {

bool IsBankFileName(const std::string& name) {
  return interchange::FormatOfPath(name).has_value();
}

interchange::ReadReport ReadBankBytes(const std::string& name, std::span<const uint8_t> bytes,
                                      PatchBankData& bank) {
  bank = {};
  interchange::ReadReport report;
  std::optional<interchange::BankFormat> format = interchange::FormatOfPath(name);
  if (!format) {
    report.error = "unknown extension: a bank file ends in .TVX, .syx, .mid or .json";
    return report;
  }
  if (bytes.size() > kLargestMember) {
    report.error = "larger than " + std::to_string(kLargestMember >> 20) + " MiB: not a bank file";
    return report;
  }
  switch (*format) {
    case interchange::BankFormat::kTvx:
      return interchange::ReadTvx(bytes, bank);
    case interchange::BankFormat::kSyx:
      return interchange::ReadSyx(bytes, bank);
    case interchange::BankFormat::kMid:
      return interchange::ReadMid(bytes, bank);
    case interchange::BankFormat::kJson:
      return interchange::ReadJson(bytes, bank);
  }
  return report;
}

std::string ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    int error = errno;
    close(fd);
    return S_ISDIR(status.st_mode) ? std::strerror(EISDIR)
           : error != 0            ? std::strerror(error)
                                   : "not a regular file";
  }
  if (static_cast<uint64_t>(status.st_size) > limit) {
    close(fd);
    return "larger than " + std::to_string(limit >> 20) + " MiB: not a bank file";
  }
  bytes.resize(static_cast<size_t>(status.st_size));
  size_t got = 0;
  std::string problem;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::strerror(errno);
      break;
    }
    if (n == 0) break;  // the file shrank while it was read
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  close(fd);
  return problem;
}

}  // namespace library
