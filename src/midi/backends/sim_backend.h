#pragma once
// --midi sim: the simulated Prophet 600 on the far side of a simulated MIDI cable, inside the
// program. Single-threaded, it moves bytes only when the port calls it. Bytes cross the cable at
// the MIDI 1.0 rate (3125 bytes per second) against the clock, both ways, and a read waits on
// the clock for its deadline, so the port meets the timing of a real instrument.
#include <cstdint>
#include <deque>
#include <memory>

#include "midi/backends/midi_backend.h"
#include "midi/backends/simulated_prophet.h"
#include "system/clock.h"

// One byte on the MIDI cable: 10 bits at 31250 baud.
constexpr int64_t kWireByteMicroseconds = 320;

struct SimulatedCableTiming {
  bool wire_rate = true;  // false: bytes cross at once
  bool waits = true;      // false: a read or write takes what is there and never waits (for tests)
};

class SimBackend : public MidiBackend {
 public:
  // `clock` is the one the port's deadlines are given on: the program's clock.
  SimBackend(SimulatedProphet& prophet, SimulatedCableTiming timing = {},
             sys::Clock& clock = sys::CurrentClock());
  // The backend of --midi sim, owning its instrument (which holds the demo bank).
  static std::unique_ptr<SimBackend> WithOwnInstrument();

  DeviceError Write(std::span<const uint8_t> bytes, int64_t deadline_us) override;
  ByteRead ReadByte(int64_t deadline_us) override;
  bool ByteWaiting() override;
  // The instrument's own clock: done once the last byte sent has reached it, within the time.
  DeviceError WaitUntilSent(int64_t deadline_us) override;

  SimulatedProphet& Prophet() { return prophet_; }
  // Bytes sent that have not yet reached the instrument.
  size_t BytesInFlight() const { return to_instrument_.size(); }
  // Delivers everything still on the way, waiting as long as the cable needs.
  void Flush();

  // How many bytes the cable holds in each direction before it is full.
  static constexpr size_t kBufferSize = 4096;

 private:
  struct TimedByte {
    int64_t due;
    uint8_t value;
  };
  // Moves every byte whose time has come.
  void Advance();
  bool Arrived() const;
  // When the next byte would become due in either direction (-1: nothing on the way).
  int64_t NextEvent() const;
  // Sleeps until the next byte's time or `deadline_us`, whichever comes first; false when the
  // deadline has come (or waiting is off).
  bool WaitTowards(int64_t deadline_us);

  std::unique_ptr<SimulatedProphet> owned_;
  SimulatedProphet& prophet_;
  SimulatedCableTiming timing_;
  sys::Clock& clock_;
  std::deque<TimedByte> to_instrument_;
  std::deque<TimedByte> to_program_;
  int64_t last_to_instrument_ = 0;  // when the previous byte reached the instrument
  int64_t last_to_program_ = 0;     // when the previous answer byte reached the program
};
