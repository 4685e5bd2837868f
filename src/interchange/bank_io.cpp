#include "interchange/bank_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "interchange/bank_format.h"
#include "interchange/file_replacement.h"

namespace interchange {

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

std::string TooLarge() {
  return "larger than " + std::to_string(kLargestBankFile >> 20) + " MiB: not a bank file";
}

// What a name that is no regular file is, for the line that refuses it.
std::string NotAFile(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return SystemReason(EISDIR);
  if (S_ISFIFO(status.st_mode)) return "a FIFO, not a bank file";
  if (S_ISSOCK(status.st_mode)) return "a socket, not a bank file";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "a device, not a bank file";
  return "not a regular file";
}

// Everything up to the end of the descriptor, or the reason it could not be read.
std::string ReadToEnd(int fd, std::vector<uint8_t>& bytes) {
  uint8_t buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SystemReason(errno);
    if (got == 0) return "";
    if (bytes.size() + static_cast<size_t>(got) > kLargestBankFile) return TooLarge();
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

}  // namespace

// A name that is no regular file is refused before it is opened (a FIFO without a writer would
// block the open), and again on what was opened, in case the name changed in between.
std::string ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return SystemReason(errno);
  if (!S_ISREG(status.st_mode)) return NotAFile(status);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return SystemReason(errno);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    std::string problem = S_ISREG(status.st_mode) ? SystemReason(errno) : NotAFile(status);
    close(fd);
    return problem;
  }
  std::string problem = ReadToEnd(fd, bytes);
  close(fd);
  return problem;
}

namespace {

ReadReport ReadBytes(std::span<const uint8_t> bytes, BankFormat format, PatchBankData& bank) {
  if (bytes.size() > kLargestBankFile) {
    ReadReport report;
    report.error = TooLarge();
    return report;
  }
  return FormatRow(format).read(bytes, bank);
}

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ReadReport ReadBankFile(const std::string& path, PatchBankData& bank) {
  ReadReport report;
  if (!FormatOfPath(path)) {
    report.error = UnknownExtension();
    return report;
  }
  std::vector<uint8_t> bytes;
  report.error = ReadFileBytes(path, bytes);
  if (!report.ok()) return report;
  return ReadBankBytes(path, bytes, bank);
}

ReadReport ReadBankBytes(const std::string& name, std::span<const uint8_t> bytes,
                         PatchBankData& bank) {
  std::optional<BankFormat> format = FormatOfPath(name);
  if (!format) {
    ReadReport report;
    report.error = UnknownExtension();
    return report;
  }
  return ReadBytes(bytes, *format, bank);
}

ReadReport ReadBankDescriptor(int fd, BankFormat format, PatchBankData& bank) {
  ReadReport report;
  std::vector<uint8_t> bytes;
  report.error = ReadToEnd(fd, bytes);
  if (!report.ok()) return report;
  return ReadBytes(bytes, format, bank);
}

std::string OutputPathProblem(const std::string& path) {
  if (path.empty() || path.back() == '/') return "is no file name";
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return "is a directory";
    if (!S_ISREG(status.st_mode)) return "is no regular file";
    if (access(path.c_str(), W_OK) != 0) return "may not be written (" + SystemReason(errno) + ")";
  } else if (errno != ENOENT) {
    return "cannot be looked up (" + SystemReason(errno) + ")";
  }
  std::string folder = FolderOf(path);
  if (stat(folder.c_str(), &status) != 0)
    return "its folder " + folder +
           (errno == ENOENT ? " does not exist" : " cannot be looked up (" + SystemReason(errno) + ")");
  if (!S_ISDIR(status.st_mode)) return "its folder " + folder + " is no folder";
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return "its folder " + folder + " may not be written (" + SystemReason(errno) + ")";
  return "";
}

std::string ReplaceFile(const std::string& path, const void* data, size_t size) {
  return ReplaceFileWith(path, [&](FileReplacement& file) { return file.Write(data, size); });
}

std::string ReplaceFileWith(const std::string& path,
                            const std::function<int(FileReplacement& file)>& write) {
  struct stat status {};
  bool existed = stat(path.c_str(), &status) == 0;
  FileReplacement file;
  errno = 0;
  if (file.Begin(path.c_str()) != 0) {
    std::string problem = OutputPathProblem(path);
    if (!problem.empty()) return problem;
    return "cannot be written" + (errno != 0 ? " (" + SystemReason(errno) + ")" : std::string());
  }
  errno = 0;
  if (write(file) != 0 || file.Commit() != 0)
    return "write failed" + (errno != 0 ? " (" + SystemReason(errno) + ")" : std::string()) +
           (existed ? "; the file is unchanged" : "");
  return "";
}

std::string EncodeBank(BankFormat format, const PatchBankData& bank, const PatchSet& programs,
                       std::vector<uint8_t>& bytes) {
  // A file is never replaced by an empty bank.
  PatchSet holding = PatchesHoldingData(bank);
  if ((FormatCarriesNames(format) ? holding : holding & programs).none())
    return "no patch holds data; nothing written";
  return FormatRow(format).write(bank, programs, bytes);
}

std::string WriteBankFile(const std::string& path, const PatchBankData& bank,
                          const PatchSet& programs) {
  std::optional<BankFormat> format = FormatOfPath(path);
  if (!format) return UnknownExtension();
  std::vector<uint8_t> bytes;
  std::string error = EncodeBank(*format, bank, programs, bytes);
  if (!error.empty()) return error;
  return ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace interchange
