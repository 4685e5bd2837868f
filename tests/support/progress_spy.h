#pragma once
// A MIDI backend between the program and another one (midi/backends/midi_backend.h): it passes
// every access on and notes a stretch of the screen as it stood when the program last sent a
// byte, such as a transfer's progress line (an error box covers that line once it shows).
#include <cstdint>
#include <span>
#include <string>

#include "midi/backends/midi_backend.h"
#include "support/headless_terminal.h"
#include "ui/kit.h"

class ProgressSpy : public MidiBackend {
 public:
  // Notes `length` cells of screen row `row` from `column` on.
  ProgressSpy(MidiBackend& inner, int row, int column, int length)
      : inner_(inner), row_(row), column_(column), length_(length) {}
  DeviceError Write(std::span<const uint8_t> bytes, int64_t deadline_us) override {
    DeviceError error = inner_.Write(bytes, deadline_us);
    if (!bytes.empty() && !error.Failed())
      progress = ui::RowText(ui::CurrentScreen(), row_, column_, length_);
    return error;
  }
  ByteRead ReadByte(int64_t deadline_us) override { return inner_.ReadByte(deadline_us); }
  bool ByteWaiting() override { return inner_.ByteWaiting(); }
  DeviceError WaitUntilSent(int64_t deadline_us) override { return inner_.WaitUntilSent(deadline_us); }
  // The stretch of screen at the last byte sent; "" until one is.
  std::string progress;

 private:
  MidiBackend& inner_;
  int row_, column_, length_;
};
