#include "midi/midi_port.h"

#include "midi/backends/none_backend.h"
#include "system/clock.h"

namespace {

NoneBackend none;
MidiBackend* active = &none;
int16_t pacing_delay = 0;
DeviceError last_error;

// A deadline already passed: the look takes what is there and waits for nothing.
constexpr int64_t kAtOnce = 0;

void Note(const DeviceError& error) {
  if (error.Failed() && error.fault != DeviceFault::kBusy) last_error = error;
}

// The deadline of look `n` of a status wait: the first at once, each further one a share of the
// readiness window from now.
int64_t LookDeadline(int n) {
  return n == 0 ? kAtOnce : sys::CurrentClock().NowMicroseconds() + kLookWaitMicroseconds;
}

// Up to kPollLimit looks until the backend can take `bytes` (none: until it could take one).
// False on a timeout or a failure, which is noted.
bool AwaitWrite(std::span<const uint8_t> bytes) {
  for (int n = 0; n < kPollLimit; ++n) {
    DeviceError error = active->Write(bytes, LookDeadline(n));
    if (!error.Failed()) return true;
    if (error.fault != DeviceFault::kBusy) {
      Note(error);
      return false;
    }
  }
  return false;
}

// One look for a byte that is not a real-time byte: -1 when none came by `deadline`. Real-time
// bytes (clock, start, stop, active sensing, reset) may come at any moment, even inside a System
// Exclusive message, and mean nothing here; the look waits on to its deadline past them, so that
// a clock or active sensing never shortens the window.
int LookForByte(int64_t deadline) {
  for (;;) {
    ByteRead read = active->ReadByte(deadline);
    if (read.byte < 0) {
      Note(read.error);
      return -1;
    }
    if (read.byte < kFirstRealTimeByte) return read.byte;
    if (sys::CurrentClock().NowMicroseconds() >= deadline) return -1;
  }
}

// Up to kPollLimit looks for a byte; -1 when none came.
int AwaitByte() {
  for (int n = 0; n < kPollLimit; ++n) {
    int byte = LookForByte(LookDeadline(n));
    if (byte >= 0) return byte;
  }
  return -1;
}

// A byte that has already arrived (real-time bytes passed over), or -1; never waits.
int WaitingByte() {
  for (int n = 0; n < kDrainLimit && active->ByteWaiting(); ++n) {
    int byte = LookForByte(kAtOnce);
    if (byte >= 0) return byte;
  }
  return -1;
}

// What an interface's reset does to its input: everything received is gone.
void DiscardInput() {
  for (int n = 0; n < kDrainLimit && active->ByteWaiting(); ++n)
    if (active->ReadByte(kAtOnce).byte < 0) break;
}

}  // namespace

void SetMidiBackend(MidiBackend* backend) { active = backend != nullptr ? backend : &none; }
MidiBackend& ActiveMidiBackend() { return *active; }

int SendByte(int value) {
  const uint8_t byte = static_cast<uint8_t>(value & 0xFF);
  if (!AwaitWrite({&byte, 1})) return -1;
  BusyWait(pacing_delay);
  return value;
}

int ReceiveByte() {
  int value = AwaitByte();
  if (value < 0) return -1;
  BusyWait(pacing_delay);
  return value;
}

int SendCommand(int command) {
  for (int attempt = 0; attempt < kCommandAttempts; ++attempt) {
    if (!AwaitWrite({})) continue;
    if (command == kCommandReset) {
      DiscardInput();
      BusyWait(pacing_delay);
      return kAcknowledge;
    }
    // The interface puts its acknowledge behind what it has already received: a byte waiting is
    // read as the answer (and lost), and the command goes again.
    if (WaitingByte() >= 0) {
      BusyWait(pacing_delay);
      continue;
    }
    // The acknowledge read, as a received byte, then the wait after the command.
    BusyWait(pacing_delay);
    BusyWait(pacing_delay);
    return kAcknowledge;
  }
  return -1;
}

void DrainInput() {
  // Each read takes only what is there, so nothing waiting ends the drain at once. A device that
  // never stops sending (a clock, noise on a serial line) is cut off by the byte and time limits.
  sys::Clock& clock = sys::CurrentClock();
  int64_t deadline = clock.NowMicroseconds() + kDrainTimeLimitMicroseconds;
  for (int n = 0; n < kDrainLimit; ++n) {
    ByteRead read = active->ReadByte(kAtOnce);
    if (read.byte < 0) {
      Note(read.error);
      break;
    }
    if (clock.NowMicroseconds() >= deadline) break;
  }
}

bool WaitUntilSent(int timeout_us) {
  DeviceError error = active->WaitUntilSent(sys::CurrentClock().NowMicroseconds() + timeout_us);
  Note(error);
  return !error.Failed();
}

void SetPacingDelay(int16_t count) { pacing_delay = count; }
int16_t PacingDelay() { return pacing_delay; }

DeviceError LastDeviceError() { return last_error; }
void ClearDeviceError() { last_error = {}; }

void BusyWait(int count) {
  if (count <= 0) return;
  sys::Clock& clock = sys::CurrentClock();
  int64_t end = clock.NowMicroseconds() + count;
  if (count > kPacingSpinMicroseconds) clock.SleepUntil(end - kPacingSpinMicroseconds);
  while (clock.NowMicroseconds() < end) {
  }
}
