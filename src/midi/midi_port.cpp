#include "midi/midi_port.h"

#include <chrono>

namespace {

NoInterface no_interface;
MidiRegisters* registers = &no_interface;
int16_t pacing_delay = 0;

bool WaitForStatusClear(int bit) {
  for (int i = 0; i < kPollLimit; ++i)
    if ((registers->ReadStatus() & bit) == 0) return true;
  return false;
}

}  // namespace

void SetMidiRegisters(MidiRegisters* r) { registers = r != nullptr ? r : &no_interface; }
MidiRegisters& ActiveMidiRegisters() { return *registers; }

int SendByte(int value) {
  if (!WaitForStatusClear(kStatusOutputBusy)) return -1;
  registers->WriteData(value & 0xFF);
  BusyWait(pacing_delay);
  return value;
}

int ReceiveByte() {
  if (!WaitForStatusClear(kStatusInputEmpty)) return -1;
  int value = registers->ReadData() & 0xFF;
  BusyWait(pacing_delay);
  return value;
}

int SendCommand(int command) {
  for (int attempt = 0; attempt < kCommandAttempts; ++attempt) {
    if (!WaitForStatusClear(kStatusOutputBusy)) continue;
    registers->WriteCommand(command);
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
  // A device that never stops sending (a clock, noise on a serial line) must not hold the program
  // here for ever: one drain throws away at most one interface buffer's worth.
  for (int n = 0; n < kDrainLimit && WaitForStatusClear(kStatusInputEmpty); ++n)
    registers->ReadData();
}

void SetPacingDelay(int16_t count) { pacing_delay = count; }
int16_t PacingDelay() { return pacing_delay; }

void BusyWait(int count) {
  if (count <= 0) return;
  // The count is in microseconds; spinning on the clock keeps the wait real on any processor.
  auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(count);
  while (std::chrono::steady_clock::now() < end) {
  }
}
