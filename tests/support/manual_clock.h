#pragma once
// A clock for tests that moves only when told: a sleep jumps to its deadline, and every reading
// may move it on by a fixed step (so that a loop that spins on the clock ends).
#include <cstdint>
#include <vector>

#include "system/clock.h"

class ManualClock : public sys::Clock {
 public:
  explicit ManualClock(int64_t step_per_reading = 0) : step_(step_per_reading) {}
  int64_t NowMicroseconds() override {
    ++readings;
    int64_t t = now;
    now += step_;
    return t;
  }
  void SleepUntil(int64_t microseconds) override {
    sleeps.push_back(microseconds);
    if (microseconds > now) now = microseconds;
  }
  int64_t now = 1'000'000;
  int readings = 0;
  std::vector<int64_t> sleeps;  // every deadline slept to, in order

 private:
  int64_t step_;
};
