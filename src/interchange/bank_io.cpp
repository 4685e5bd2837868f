#include "interchange/bank_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "interchange/file_replacement.h"
#include "interchange/bank_format.h"
#include "interchange/json_format.h"
#include "interchange/mid_format.h"
#include "interchange/syx_format.h"
#include "interchange/tvx_format.h"

namespace interchange {

namespace {

constexpr const char* kUnknownExtension =
    "unknown extension: a bank file ends in .TVX, .syx, .mid or .json";

std::string SystemReason(int error) { return std::strerror(error); }

// The whole file, or the reason it could not be read.
std::string ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return SystemReason(errno);
  struct stat status {};
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    close(fd);
    return SystemReason(error);
  }
  std::string problem;
  uint8_t buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = SystemReason(errno);
      break;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<size_t>(got) > kLargestBankFile) {
      problem = "larger than " + std::to_string(kLargestBankFile >> 20) + " MiB: not a bank file";
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  close(fd);
  return problem;
}

}  // namespace

ReadReport ReadBankFile(const std::string& path, PatchBankData& bank) {
  ReadReport report;
  std::optional<BankFormat> format = FormatOfPath(path);
  if (!format) {
    report.error = kUnknownExtension;
    return report;
  }
  std::vector<uint8_t> bytes;
  report.error = ReadWhole(path, bytes);
  if (!report.ok()) return report;
  switch (*format) {
    case BankFormat::kTvx:
      return ReadTvx(bytes, bank);
    case BankFormat::kSyx:
      return ReadSyx(bytes, bank);
    case BankFormat::kMid:
      return ReadMid(bytes, bank);
    case BankFormat::kJson:
      return ReadJson(bytes, bank);
  }
  return report;
}

std::string ReplaceFile(const std::string& path, const void* data, size_t size) {
  FileReplacement file;
  errno = 0;
  if (file.Begin(path.c_str()) != 0)
    return "cannot be written" + (errno != 0 ? " (" + SystemReason(errno) + ")" : std::string());
  errno = 0;
  if (file.Write(data, size) != 0 || file.Commit() != 0)
    return "write failed" + (errno != 0 ? " (" + SystemReason(errno) + ")" : std::string()) +
           "; the file is unchanged";
  return "";
}

std::string WriteBankFile(const std::string& path, const PatchBankData& bank,
                          const PatchSet& programs) {
  std::optional<BankFormat> format = FormatOfPath(path);
  if (!format) return kUnknownExtension;
  std::vector<uint8_t> bytes;
  std::string error;
  switch (*format) {
    case BankFormat::kTvx:
      bytes = WriteTvx(bank);
      break;
    case BankFormat::kSyx:
      WriteSyx(bank, programs, bytes, error);
      break;
    case BankFormat::kMid:
      WriteMid(bank, programs, bytes, error);
      break;
    case BankFormat::kJson: {
      std::string text = WriteJson(bank);
      bytes.assign(text.begin(), text.end());
      break;
    }
  }
  if (!error.empty()) return error;
  return ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace interchange
