#pragma once
// Writing a whole buffer to a file descriptor, the one loop behind the printer destinations and
// the saved bank file. A short write or an interrupted call goes on where it stopped; a reader
// that has gone fails the write with EPIPE instead of ending the program with SIGPIPE; and a
// descriptor opened non-blocking is waited on with poll(), for a bounded time, and only for as
// long as nobody calls the write off.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace sys {

using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);

struct WriteLimits {
  // A descriptor that takes no byte for this long fails the write with ETIMEDOUT; below 0 it
  // may take as long as it likes.
  int64_t stall_microseconds = -1;
  // Asked while the write waits for the descriptor (and so at least every
  // kWriteCheckMicroseconds); true fails the write with ECANCELED.
  bool (*cancelled)() = nullptr;
  // The system's write() when nullptr; tests put another in to make a write fail.
  WriteCall write = nullptr;
};

// How often a waiting write looks at `cancelled`.
inline constexpr int64_t kWriteCheckMicroseconds = 50'000;

// 0 when all `size` bytes were taken; -1 with errno set when they were not.
int WriteAll(int fd, const void* data, size_t size, const WriteLimits& limits = {});

}  // namespace sys
