#pragma once
// tulvex-bank ended by SIGINT, SIGTERM or SIGHUP: the temporary file of a bank being written
// (system/temporary_file_hold.h) is removed, and the program ends by that signal, as the
// full-screen program does, so that its caller sees status 128 + the signal's number.

namespace bank_tool {

// Installs the handlers; called once at the start.
void RemoveTemporaryFileOnSignals();

}  // namespace bank_tool
