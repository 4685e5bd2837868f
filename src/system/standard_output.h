#pragma once
// A program's last word on its standard output, as GNU programs have it at exit: what is
// buffered is flushed and the descriptor closed, so that output lost to a full disk or a closed
// descriptor is a failure, never a success with nothing written.
#include <ostream>

namespace sys {

// Flushes std::cout and stdout and closes descriptor 1. `status` when all of it was written;
// else "PROGRAM: standard output: write failed (REASON)" on `err`, and 1 (or `status`, when the
// program had failed already). Called once, as main returns.
int FinishStandardOutput(const char* program, int status, std::ostream& err);

}  // namespace sys
