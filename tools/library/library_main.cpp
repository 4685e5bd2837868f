// tulvex-library: the collection librarian of tulvex. Every patch a musician owns in one SQLite
// library, deduplicated, searchable by name, tag, parameter and likeness, with the instrument's
// history.
#include <unistd.h>

#include <iostream>

#include "command_line.h"
#include "system/signal_exit.h"
#include "system/standard_output.h"

int main(int argc, char** argv) {
  sys::RemoveTemporaryFileOnSignals();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int status =
      library_tool::RunLibraryTool(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) != 0,
                                   isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0);
  return sys::FinishStandardOutput("tulvex-library", status, std::cerr);
}
