#pragma once
// The system calls that put a saved file on disk. Tests put their own in to make one fail.
#include <sys/types.h>

#include <cstddef>

namespace sys {

struct FileCalls {
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};

// The calls in force; the system's own until someone replaces them.
FileCalls& SaveFileCalls();
// The system's own calls.
FileCalls SystemFileCalls();

}  // namespace sys
