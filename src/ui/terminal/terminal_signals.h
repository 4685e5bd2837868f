#pragma once
// Signals while the program owns the terminal. Every signal whose default action ends the process
// first gives the terminal back and removes the temporary file a save holds, then ends the
// process with that signal as before (exit status 128 + n). SIGTSTP suspends with the terminal
// given back; SIGCONT takes it again and asks for the screen to be drawn anew. SIGPIPE is ignored,
// so that a write to a closed pipe fails with EPIPE instead. The handlers use only
// async-signal-safe calls.
#include <termios.h>

#include <string_view>

namespace ui {

// What the handlers write and set: `leave` gives the device back (attributes off, cursor shown,
// out of the alternate screen), `found` and `program` are the terminal modes found at start and
// those the program runs in. May be called again (a new size changes `leave`).
void PrepareTerminalRestore(std::string_view leave, const termios& found, const termios& program);
// Written besides once the program has changed the cursor's shape.
void PrepareCursorShapeRestore(std::string_view reset);
void NoteCursorShapeChanged(bool changed);
// Installs the handlers; signals ignored when the program started stay ignored.
void InstallTerminalSignals();
// The terminal was given back by the program itself: the handlers leave it alone from now on.
void ForgetTerminalRestore();
// True once after a SIGCONT: the whole screen must be drawn again.
bool TakeRedrawRequest();

}  // namespace ui
