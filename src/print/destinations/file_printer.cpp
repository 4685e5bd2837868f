#include "print/destinations/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

int FilePrinter::Open() {
  if (fd_ >= 0) return 0;
  // Not waiting only while opening: a pipe that nobody reads fails at once instead of holding
  // the program for ever, and a serial line does not wait for its carrier. Writes then block.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
               0666);
  if (fd_ < 0) return -1;
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd_);
    fd_ = -1;
    return -1;
  }
  return 0;
}

int FilePrinter::Write(std::span<const unsigned char> bytes) {
  if (fd_ < 0) return -1;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int FilePrinter::Close() {
  if (fd_ < 0) return 0;
  int status = ::close(fd_);
  fd_ = -1;
  // A close that fails may mean the last pages never reached the disk (a full or remote file
  // system reports late).
  return status == 0 ? 0 : -1;
}
