#pragma once
// The seam between the port and a way of reaching an instrument, at the level of bytes: a
// backend writes bytes, reads a byte before a deadline, says whether a byte is waiting, waits
// until its output has left, and says why it failed as a value. It knows nothing of an MPU-401:
// the port (midi_port.h) carries out the status waits, the readiness window, the pacing, the
// drain, the UART-mode acknowledgement, the reset and the real-time filter for every backend.
//
// One backend per row of backend_table.h, chosen by its --midi word ("sim", "none", hw:C,D or a
// device path: a raw MIDI device, a FIFO, a serial line or a pseudo-terminal). The test doubles live in tests/support/. Deadlines are microseconds on the
// program's clock (sys::CurrentClock()).
#include <cstdint>
#include <span>

#include "midi/backends/device_error.h"

// One byte read, or none (-1) with the reason when there is one (a device that has gone).
struct ByteRead {
  int byte = -1;
  DeviceError error;
};

class MidiBackend {
 public:
  virtual ~MidiBackend() = default;
  // Writes all of `bytes`, waiting at most until `deadline_us` for the device to take them;
  // kBusy when it would not take them in time (nothing written), another fault when it failed.
  // No bytes: waits only until the device could take one.
  virtual DeviceError Write(std::span<const uint8_t> bytes, int64_t deadline_us) = 0;
  // The next byte received, waiting at most until `deadline_us`; a byte already there is
  // returned even when the deadline has passed. Every byte comes as it arrived, real-time bytes
  // included.
  virtual ByteRead ReadByte(int64_t deadline_us) = 0;
  // True when a byte has arrived and not been read; never waits.
  virtual bool ByteWaiting() = 0;
  // Waits, at most until `deadline_us`, until the bytes written have left for the instrument;
  // kNotSent when they have not by then.
  virtual DeviceError WaitUntilSent(int64_t deadline_us) = 0;
};
