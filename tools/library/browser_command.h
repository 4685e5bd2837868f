#pragma once
// tulvex-library without a subcommand on a terminal: the full-screen browser.
#include <ostream>
#include <string>

#include "commands.h"

namespace library_tool {

// Opens the library and the MIDI interface (one line and status 1 when either fails, before the
// screen starts), runs the browser and gives the terminal back. `ascii`: the browser's signs in
// ASCII, as they are anyway where the locale has no UTF-8.
int RunBrowser(const std::string& library, const MidiOptions& midi, bool ascii, std::ostream& err);

}  // namespace library_tool
