#include "midi/sysex_messages.h"

#include "midi/midi_port.h"

void DumpRequest(int program) {
  SendByte(kSysExStart);
  SendByte(kManufacturerId);
  SendByte(kTypeDumpRequest);
  SendByte(program);
  SendByte(kSysExEnd);
}

void ProgramWrite(int program, std::span<const uint8_t, 32> record) {
  SendByte(kSysExStart);
  SendByte(kManufacturerId);
  SendByte(kTypeProgramData);
  SendByte(program);
  for (uint8_t byte : record) SendByte(byte);
  SendByte(kSysExEnd);
}

int ProgramDump(std::span<uint8_t, 32> destination, DumpCheck check) {
  if (ReceiveByte() != kSysExStart) return 1;
  ReceiveByte();  // manufacturer
  ReceiveByte();  // message type
  int program = ReceiveByte();
  if (check == DumpCheck::kRequireProgramZero && program != 0) return 1;
  size_t count = 0;
  for (;;) {
    int byte = ReceiveByte();
    if (byte == kSysExEnd) return 0;
    if (count == destination.size()) return 1;
    // A read that timed out (-1) is kept like any payload byte, as 0xFF.
    destination[count++] = static_cast<uint8_t>(byte & 0xFF);
  }
}
