#include "midi/sysex_messages.h"

#include "midi/midi_port.h"

void DumpRequest(int program) {
  SendByte(kSysExStart);
  SendByte(kManufacturerId);
  SendByte(kTypeDumpRequest);
  SendByte(program);
  SendByte(kSysExEnd);
}

namespace {

// Sends the 37 bytes of a program write; with stop_when_refused, stops at the first byte the
// interface does not take. 0 when every byte was taken, else 1.
int SendProgramWrite(int program, std::span<const uint8_t, 32> record, bool stop_when_refused) {
  int refused = 0;
  auto send = [&](int byte) {
    if (refused && stop_when_refused) return;
    if (SendByte(byte) < 0) refused = 1;
  };
  for (uint8_t byte : ProgramWriteMessage(program, record)) send(byte);
  return refused;
}

}  // namespace

void ProgramWrite(int program, std::span<const uint8_t, 32> record) {
  SendProgramWrite(program, record, false);
}

int CheckedProgramWrite(int program, std::span<const uint8_t, 32> record) {
  return SendProgramWrite(program, record, true);
}

DumpOutcome ReadProgramDump(std::span<uint8_t, 32> destination, DumpCheck check) {
  int first = ReceiveByte();
  if (first < 0) return DumpOutcome::kNoAnswer;
  if (first != kSysExStart) return DumpOutcome::kNotSysEx;
  ReceiveByte();  // manufacturer
  ReceiveByte();  // message type
  int program = ReceiveByte();
  if (check == DumpCheck::kRequireProgramZero && program != 0) return DumpOutcome::kWrongProgram;
  size_t count = 0;
  for (;;) {
    int byte = ReceiveByte();
    if (byte == kSysExEnd) return DumpOutcome::kComplete;
    if (count == destination.size()) return DumpOutcome::kTooLong;
    // A read that timed out (-1) is kept like any payload byte, as 0xFF.
    destination[count++] = static_cast<uint8_t>(byte & 0xFF);
  }
}
