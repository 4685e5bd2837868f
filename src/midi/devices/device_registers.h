#pragma once
// A raw MIDI device node (an ALSA raw MIDI device, /dev/midiN, a serial port, a pseudo-terminal)
// as the interface's four registers. There is no status port: a status read is a readiness
// check that may wait a short fixed time (status_read_wait.h). The interface commands are
// answered here: 0x3F is acknowledged with 0xFE, 0xFF resets (throws away what was received).
// A device that goes away (unplugged, I/O error, hang-up) is from then on never ready. MIDI
// real-time bytes (0xF8 to 0xFF) from the device are dropped as they arrive. Failures are noted
// in the device error (device_error.h).
#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "midi/devices/midi_registers.h"
#include "midi/devices/status_read_wait.h"

class DeviceRegisters : public MidiRegisters {
 public:
  // Opens `path` read/write without blocking (a terminal device is put in raw mode).
  // nullptr on failure, with the reason in `reason` (for example "permission denied").
  static std::unique_ptr<DeviceRegisters> Open(const std::string& path, std::string& reason);
  ~DeviceRegisters() override;
  DeviceRegisters(const DeviceRegisters&) = delete;
  DeviceRegisters& operator=(const DeviceRegisters&) = delete;

  int ReadStatus() override;
  int ReadData() override;
  bool WriteData(int value) override;
  void WriteCommand(int command) override;
  void EndStatusReads() override { run_.End(); }
  bool WaitUntilSent(int timeout_us) override;

  // True once the device has gone away.
  bool Gone() const { return gone_; }

 private:
  explicit DeviceRegisters(int fd) : fd_(fd) {}
  // The status as it stands, without waiting; takes what the device holds into the queue.
  int StatusNow();
  // Waits at most `microseconds` for the device to be ready for the awaited bits.
  void Await(int bits, int64_t microseconds);
  void TakeInput();
  void Push(uint8_t byte);
  // The device has gone (`error_number` the errno that said so, 0 for a hang-up).
  void MarkGone(int error_number);

  int fd_;
  bool gone_ = false;
  bool restore_terminal_ = false;
  bool raw_midi_ = false;  // an ALSA raw MIDI device
  struct termios saved_terminal_ {};
  StatusReadRun run_;
  // Bytes received from the device (and acknowledges) not yet read by the driver.
  std::array<uint8_t, 4096> queue_{};
  size_t head_ = 0, count_ = 0;
};

// The first MIDI real-time status byte; it and every byte above stand alone.
constexpr int kFirstRealTimeByte = 0xF8;

// "hw:C,D" as /dev/snd/midiC<C>D<D>; any other name unchanged.
std::string MidiDevicePath(const std::string& name);
