#pragma once
// The command line of tulvex-library: its subcommands and options (CLI11), run.
#include <ostream>
#include <string>
#include <vector>

namespace library_tool {

// Query words may start with "-" (a negated term) and tag changes do ("-old"): after the
// subcommands that take them, every word that is not one of that subcommand's options is moved
// behind a "--", in its order, so that the option parser takes it as it stands.
std::vector<std::string> ArrangeQueryArguments(const std::vector<std::string>& arguments);

// Parses `arguments` (without the program's name) and runs the subcommand; the exit status.
// `terminal`: standard error is a terminal (progress bars). `interactive`: standard input and
// output are a terminal, where no subcommand starts the full-screen browser.
int RunLibraryTool(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err, bool terminal, bool interactive = false);

}  // namespace library_tool
