#pragma once
// tulvex-library without a subcommand on a terminal: the full-screen browser.
#include <ostream>
#include <string>

#include "commands.h"

namespace library_tool {

// Opens the library and the MIDI interface (one line and status 1 when either fails, before the
// screen starts), runs the browser and gives the terminal back.
int RunBrowser(const std::string& library, const MidiOptions& midi, std::ostream& err);

}  // namespace library_tool
