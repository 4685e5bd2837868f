/*
 * Frames a record as a system exclusive message, with the record at offsets 4 to 35. Its bytes go
 * in unmasked, so they must be below 0x80, as MIDI data bytes are.
 */
#include "bank/program_message.h"

std::array<uint8_t, kProgramWriteLength> ProgramWriteMessage(int program,
                                                             std::span<const uint8_t, 32> record) {
  std::array<uint8_t, kProgramWriteLength> message{};
  message[0] = kSysExStart;
  message[1] = kManufacturerId;
  message[2] = kTypeProgramData;
  message[3] = static_cast<uint8_t>(program);
  for (size_t i = 0; i < record.size(); ++i) message[4 + i] = record[i];
  message.back() = kSysExEnd;
  return message;
}
