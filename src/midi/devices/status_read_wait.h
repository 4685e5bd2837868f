#pragma once
// How long a status read of an interface without a status port may wait.
//
// A device node, or the simulated instrument, has no status port that answers at once: its
// status read is a readiness check. The driver's first status read of a wait gets the state as
// it is; every further read in a row means that the driver is still waiting for the bit it
// needs, so that read waits, at most kStatusReadWaitMicroseconds, for what the previous read
// showed missing. The 16 reads of one driver wait thus span one readiness window of
// kReadinessWindowMicroseconds: a byte that is already there, or arrives within the window,
// counts; anything later is a timeout.
#include "midi/devices/midi_registers.h"

#ifndef TULVEX_READINESS_WINDOW_US
#define TULVEX_READINESS_WINDOW_US 12000
#endif

// 12 ms, chosen by measurement through a pseudo-terminal against tulvex-p600sim answering at the
// MIDI rate (scripts/bench-midi.sh). A pseudo-terminal here delivers a byte within about 3 ms at
// the 99th percentile but has taken up to 12 ms; USB MIDI delivers in 1 ms frames. Windows of
// 4.5, 6 and 9 ms still failed receives (9 ms: 3 in 10 at DELAY 1 and 1 in 10 at DELAY 500 with
// every core busy); 12 ms failed none in 20 at DELAY 1 or 500, idle or busy. The window is spent
// only where a byte is expected and late: a drain looks once and waits for nothing.
constexpr int kReadinessWindowMicroseconds = TULVEX_READINESS_WINDOW_US;
constexpr int kStatusReadWaitMicroseconds = kReadinessWindowMicroseconds / (kPollLimit - 1);

// Tracks the run of status reads between data and command accesses.
class StatusReadRun {
 public:
  // The status bits to wait for at this read, given the status found without waiting:
  // 0 when the read is to return at once.
  int BitsToAwait(int status_now) const {
    if (reads_ % kPollLimit == 0) return 0;
    int missing = previous_ & (kStatusOutputBusy | kStatusInputEmpty);
    return status_now & missing;
  }
  // The status the read gave.
  void Record(int status) {
    previous_ = status;
    ++reads_;
  }
  // A data or command access ends the run.
  void End() { reads_ = 0; }

 private:
  int reads_ = 0;
  int previous_ = 0;
};
