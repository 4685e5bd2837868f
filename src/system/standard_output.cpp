#include "system/standard_output.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace sys {

int FinishStandardOutput(const char* program, int status, std::ostream& err) {
  // std::cout writes through stdout; its flush is stdout's, and errno then holds the reason.
  errno = 0;
  std::cout.flush();
  bool failed = !std::cout.good() || ferror(stdout) != 0;
  int reason = failed ? errno : 0;
  bool pending = __fpending(stdout) != 0;
  errno = 0;
  if (std::fflush(stdout) != 0) {
    failed = true;
    if (reason == 0) reason = errno;
  }
  if (failed && reason == 0) {
    // An earlier flush failed and stdout dropped its bytes and the reason with them; the output
    // is lost already, and one more byte asks the descriptor why.
    errno = 0;
    if (write(STDOUT_FILENO, "\n", 1) < 0) reason = errno;
  }
  // A descriptor closed before the program started is no failure when nothing was written to it.
  errno = 0;
  if (close(STDOUT_FILENO) != 0 && (pending || errno != EBADF)) {
    failed = true;
    if (reason == 0) reason = errno;
  }
  if (!failed) return status;
  err << program << ": standard output: write failed";
  if (reason != 0) err << " (" << std::strerror(reason) << ")";
  err << "\n";
  return status != 0 ? status : 1;
}

}  // namespace sys
