#pragma once
// A command-line program ended by SIGINT, SIGTERM or SIGHUP: the temporary file of a file being
// written (system/temporary_file_hold.h) is removed, and the program ends by that signal, as the
// full-screen programs do, so that its caller sees status 128 + the signal's number. Every
// program that writes files installs it (tulvex-bank, tulvex-library); a full-screen one puts
// its terminal's handling (ui/terminal/terminal_signals.h) over it, which removes the file too.

namespace sys {

// Installs the handlers; called once at the start.
void RemoveTemporaryFileOnSignals();

}  // namespace sys
