#pragma once
// Ctrl-C (and SIGTERM, SIGHUP) while sound plays: the signal only raises a flag, which the
// player looks at every few milliseconds, so that the sound stops at once and the device is
// closed before the program ends.
#include <atomic>

namespace voice {

// Installs the handlers (a signal the caller ignores stays ignored); the flag they raise.
const std::atomic<bool>& StopOnSignals();
// The signal that raised the flag, 0 for none.
int StopSignal();

}  // namespace voice
