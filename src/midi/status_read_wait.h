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
#include "midi/midi_port.h"

#ifndef TULVEX_READINESS_WINDOW_US
#define TULVEX_READINESS_WINDOW_US 4500
#endif

// Chosen by measurement through a pseudo-terminal against the simulated instrument: see the
// MIDI benchmark (scripts/bench-midi.sh). Long enough that the first byte of an answer and every
// byte of a dump arriving at the MIDI rate are caught, short enough that the drain before each
// of the 100 requests of a bank receive costs little.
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
