#include "midi/midi_port.h"

#include "system/clock.h"

namespace {

int16_t pacing_delay = 0;

bool WaitForStatusClear(int bit) {
  MidiRegisters& registers = ActiveMidiRegisters();
  for (int i = 0; i < kPollLimit; ++i)
    if ((registers.ReadStatus() & bit) == 0) return true;
  return false;
}

}  // namespace

int SendByte(int value) {
  if (!WaitForStatusClear(kStatusOutputBusy)) return -1;
  if (!ActiveMidiRegisters().WriteData(value & 0xFF)) return -1;
  BusyWait(pacing_delay);
  return value;
}

int ReceiveByte() {
  if (!WaitForStatusClear(kStatusInputEmpty)) return -1;
  int value = ActiveMidiRegisters().ReadData() & 0xFF;
  BusyWait(pacing_delay);
  return value;
}

int SendCommand(int command) {
  MidiRegisters& registers = ActiveMidiRegisters();
  for (int attempt = 0; attempt < kCommandAttempts; ++attempt) {
    if (!WaitForStatusClear(kStatusOutputBusy)) continue;
    registers.WriteCommand(command);
    if (command == kCommandReset) {
      BusyWait(pacing_delay);
      return kAcknowledge;
    }
    if (ReceiveByte() == kAcknowledge) {
      BusyWait(pacing_delay);
      return kAcknowledge;
    }
  }
  return -1;
}

void DrainInput() {
  // One status read between data reads is the first of its run, which a device answers with the
  // state as it stands: nothing waiting ends the drain at once. A device that never stops sending
  // (a clock, noise on a serial line) is cut off by the byte and the time limits.
  MidiRegisters& registers = ActiveMidiRegisters();
  sys::Clock& clock = sys::CurrentClock();
  int64_t deadline = clock.NowMicroseconds() + kDrainTimeLimitMicroseconds;
  for (int n = 0; n < kDrainLimit; ++n) {
    if (registers.ReadStatus() & kStatusInputEmpty) break;
    registers.ReadData();
    if (clock.NowMicroseconds() >= deadline) break;
  }
  registers.EndStatusReads();
}

bool WaitUntilSent(int timeout_us) { return ActiveMidiRegisters().WaitUntilSent(timeout_us); }

void SetPacingDelay(int16_t count) { pacing_delay = count; }
int16_t PacingDelay() { return pacing_delay; }

void BusyWait(int count) {
  if (count <= 0) return;
  sys::Clock& clock = sys::CurrentClock();
  int64_t end = clock.NowMicroseconds() + count;
  if (count > kPacingSpinMicroseconds) clock.SleepUntil(end - kPacingSpinMicroseconds);
  while (clock.NowMicroseconds() < end) {
  }
}
