#pragma once
// The simulated Prophet 600 behind a simulated interface, inside the program (--midi sim):
// single-threaded, it moves bytes only when the driver touches a register. Bytes cross the
// cable at the MIDI 1.0 rate (3125 bytes per second) against the clock, both ways, and a status
// read waits like a device's (status_read_wait.h), so the driver meets the timing of a real
// instrument behind a real interface.
#include <cstdint>
#include <deque>

#include "midi/devices/midi_registers.h"
#include "midi/devices/simulated_prophet.h"
#include "midi/devices/status_read_wait.h"
#include "system/clock.h"

// One byte on the MIDI cable: 10 bits at 31250 baud.
constexpr int64_t kWireByteMicroseconds = 320;

struct SimulatedInterfaceTiming {
  bool wire_rate = true;                              // false: bytes cross at once
  int status_read_wait_us = kStatusReadWaitMicroseconds;  // 0: status reads never wait
};

class SimulatedInterface : public MidiRegisters {
 public:
  SimulatedInterface(SimulatedProphet& prophet, SimulatedInterfaceTiming timing = {},
                     sys::Clock& clock = sys::CurrentClock());

  int ReadStatus() override;
  int ReadData() override;
  bool WriteData(int value) override;
  void WriteCommand(int command) override;
  void EndStatusReads() override { run_.End(); }
  // The instrument's own clock: true once the last byte sent has reached it, within the time.
  bool WaitUntilSent(int timeout_us) override;

  SimulatedProphet& Prophet() { return prophet_; }
  // Bytes sent that have not yet reached the instrument.
  size_t BytesInFlight() const { return to_instrument_.size(); }
  // Delivers everything still on the way, waiting as long as the cable needs.
  void Flush();

  // How many bytes the interface holds in each direction before it is full.
  static constexpr size_t kBufferSize = 4096;

 private:
  struct TimedByte {
    int64_t due;
    uint8_t value;
  };
  // Moves every byte whose time has come.
  void Advance();
  int StatusNow();
  // When the next byte would become due in either direction (-1: nothing on the way).
  int64_t NextEvent() const;

  SimulatedProphet& prophet_;
  SimulatedInterfaceTiming timing_;
  sys::Clock& clock_;
  StatusReadRun run_;
  std::deque<TimedByte> to_instrument_;
  std::deque<TimedByte> to_program_;
  int64_t last_to_instrument_ = 0;  // when the previous byte reached the instrument
  int64_t last_to_program_ = 0;     // when the previous answer byte reached the interface
};
