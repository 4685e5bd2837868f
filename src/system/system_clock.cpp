// The system's monotonic clock behind sys::Clock.
#include <time.h>

#include <cerrno>

#include "system/clock.h"

namespace sys {

namespace {

class MonotonicClock : public Clock {
 public:
  int64_t NowMicroseconds() override {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
  }
  void SleepUntil(int64_t microseconds) override {
    timespec t{};
    t.tv_sec = static_cast<time_t>(microseconds / 1'000'000);
    t.tv_nsec = static_cast<long>(microseconds % 1'000'000) * 1000;
    // A signal (a resize, say) interrupts the sleep; sleep on to the same deadline.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
  }
};

}  // namespace

Clock& SystemClock() {
  static MonotonicClock clock;
  return clock;
}

}  // namespace sys
