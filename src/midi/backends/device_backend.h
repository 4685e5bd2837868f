#pragma once
// --midi PATH or hw:C,D: a device node (an ALSA raw MIDI device, /dev/midiN, a FIFO, a serial
// port, a pseudo-terminal) as a backend. Reads and writes go straight to the node without
// blocking; poll waits for the deadlines. A terminal is put in raw mode and locked against a
// second Tulvex. A device that goes away (unplugged, I/O error, hang-up) is from then on gone.
#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "midi/backends/midi_backend.h"

class DeviceBackend : public MidiBackend {
 public:
  // Opens `path` read/write without blocking (a terminal device is put in raw mode).
  // nullptr on failure, with the reason in `reason` (for example "permission denied").
  static std::unique_ptr<DeviceBackend> Open(const std::string& path, std::string& reason);
  ~DeviceBackend() override;
  DeviceBackend(const DeviceBackend&) = delete;
  DeviceBackend& operator=(const DeviceBackend&) = delete;

  DeviceError Write(std::span<const uint8_t> bytes, int64_t deadline_us) override;
  ByteRead ReadByte(int64_t deadline_us) override;
  bool ByteWaiting() override;
  DeviceError WaitUntilSent(int64_t deadline_us) override;

  // True once the device has gone away.
  bool Gone() const { return gone_; }

 private:
  explicit DeviceBackend(int fd) : fd_(fd) {}
  // Polls for `events` until `deadline_us` (at once when it has passed) and takes what has
  // arrived into the queue; the events that came (0 on a timeout or once the device has gone).
  short Poll(short events, int64_t deadline_us);
  void TakeInput();
  void Push(uint8_t byte);
  // The device has gone (`error_number` the errno that said so, 0 for a hang-up).
  void MarkGone(int error_number);
  DeviceError GoneError() const { return {DeviceFault::kGone, gone_errno_}; }

  int fd_;
  bool gone_ = false;
  int gone_errno_ = 0;
  bool restore_terminal_ = false;
  bool raw_midi_ = false;  // an ALSA raw MIDI device
  struct termios saved_terminal_ {};
  // Bytes read from the device and not yet taken.
  std::array<uint8_t, 4096> queue_{};
  size_t head_ = 0, count_ = 0;
};

// "hw:C,D" as /dev/snd/midiC<C>D<D>; any other name unchanged.
std::string MidiDevicePath(const std::string& name);
