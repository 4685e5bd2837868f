#pragma once
// A file that must not outlive the program if a signal ends it: the temporary file a save is
// writing. The terminating-signal path removes the one held here (async-signal-safe).

namespace sys {

// Holds a path (copied; at most 4095 bytes, a longer one is not held). One at a time.
void HoldTemporaryFile(const char* path);
// The file is gone or renamed into place: nothing to remove any more.
void ReleaseTemporaryFile();
// Called from a signal handler: unlinks the held file, if any. Async-signal-safe.
void RemoveHeldTemporaryFile();

}  // namespace sys
