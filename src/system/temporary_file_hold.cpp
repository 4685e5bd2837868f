/*
 * Keeps one path and a flag in static storage, so a signal handler can unlink the file without
 * allocating.
 */
#include "system/temporary_file_hold.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace sys {

namespace {
char held_path[4096];
volatile sig_atomic_t holding = 0;
}  // namespace

void HoldTemporaryFile(const char* path) {
  holding = 0;
  size_t length = std::strlen(path);
  // A path too long also leaves the earlier one unheld.
  if (length >= sizeof held_path) return;
  std::memcpy(held_path, path, length + 1);
  holding = 1;
}

void ReleaseTemporaryFile() { holding = 0; }

void RemoveHeldTemporaryFile() {
  if (holding) {
    holding = 0;
    unlink(held_path);
  }
}

}  // namespace sys
