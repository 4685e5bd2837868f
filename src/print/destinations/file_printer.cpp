#include "print/destinations/file_printer.h"

#include <fcntl.h>
#include <unistd.h>


FilePrinter::~FilePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

int FilePrinter::Open(const sys::WriteLimits& limits) {
  if (fd_ >= 0) return 0;
  // Never blocking: a pipe that nobody reads fails at once instead of holding the program for
  // ever, a serial line does not wait for its carrier, and a device or pipe that stops taking
  // bytes is waited on only within the run's limits.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
               0666);
  if (fd_ < 0) return -1;
  limits_ = limits;
  return 0;
}

int FilePrinter::Write(std::span<const unsigned char> bytes) {
  if (fd_ < 0) return -1;
  return sys::WriteAll(fd_, bytes.data(), bytes.size(), limits_);
}

int FilePrinter::Close() {
  if (fd_ < 0) return 0;
  int status = ::close(fd_);
  fd_ = -1;
  // A close that fails may mean the last pages never reached the disk (a full or remote file
  // system reports late).
  return status == 0 ? 0 : -1;
}
