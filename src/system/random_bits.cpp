/*
 * Asks the kernel for eight random bytes without waiting, and mixes process number, clock and a
 * counter when it gets fewer.
 */
#include "system/random_bits.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace sys {

uint64_t RandomBits() {
  uint64_t bits = 0;
  ssize_t got;
  do {
    got = getrandom(&bits, sizeof bits, GRND_NONBLOCK);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof bits)) return bits;
  // Keeps two calls within one clock tick apart.
  static uint64_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(getpid()) * 1000003ULL ^ static_cast<uint64_t>(now.tv_nsec) ^
         static_cast<uint64_t>(now.tv_sec) << 30 ^ (++counter << 40);
}

}  // namespace sys
