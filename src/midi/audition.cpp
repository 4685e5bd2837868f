#include "midi/audition.h"

#include <array>
#include <cstdint>

#include "midi/midi_port.h"
#include "midi/sysex_messages.h"

namespace {

// Program 0 as the instrument sent it in the last audition; a shorter answer leaves the rest
// of an earlier one.
std::array<uint8_t, 32> saved_dump{};

constexpr int kProgramChange = 0xC0, kNoteOn = 0x90, kNoteOff = 0x80;
constexpr int kMiddleC = 0x3C, kVelocity = 0x40;
constexpr int kNoteOffRepeats = 5;
constexpr int kNoteOnSettle = 2000;

// The channel in the low four bits of a status byte: 0 for channel 1.
int channel_bits = 0;

void SendProgramChange(int program) {
  SendByte(kProgramChange | channel_bits);
  SendByte(program);
}

}  // namespace

void SetAuditionChannel(int channel) {
  if (channel >= 1 && channel <= 16) channel_bits = channel - 1;
}
int AuditionChannel() { return channel_bits + 1; }

TransferResult StartAudition(const PatchRecord& record) {
  // No drain before the request: bytes already waiting are read as the start of the answer.
  DumpRequest(0);
  ClearDeviceError();
  TransferResult fetched =
      DumpReadResult(ReadProgramDump(saved_dump, DumpCheck::kRequireProgramZero), 0);
  if (!fetched.Succeeded()) return fetched;
  DrainInput();
  ProgramWrite(0, record);
  DrainInput();
  SendProgramChange(99);
  DrainInput();
  SendProgramChange(0);
  DrainInput();
  SendByte(kNoteOn | channel_bits);
  SendByte(kMiddleC);
  SendByte(kVelocity);
  BusyWait(kNoteOnSettle);
  return {};
}

void StopAudition() {
  for (int i = 0; i < kNoteOffRepeats; ++i) {
    SendByte(kNoteOff | channel_bits);
    SendByte(kMiddleC);
    SendByte(0);
  }
  ProgramWrite(0, saved_dump);
}
