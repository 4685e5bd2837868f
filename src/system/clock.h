#pragma once
// Time as the program reads it: the pacing wait, the kit's frame throttle and the simulated
// instrument all go through one Clock, so tests can give them one that moves only when they say.
#include <cstdint>

namespace sys {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds on a clock that never goes back (its zero means nothing).
  virtual int64_t NowMicroseconds() = 0;
  // Returns once NowMicroseconds() has reached the given time (at once when it already has).
  virtual void SleepUntil(int64_t microseconds) = 0;
};

// The system's monotonic clock; sleeps are the system's timer sleeps.
Clock& SystemClock();

// The clock the program uses now; SystemClock() unless a test installed another.
Clock& CurrentClock();
// Installs a clock (nullptr: the system clock again).
void InstallClock(Clock* clock);

}  // namespace sys
