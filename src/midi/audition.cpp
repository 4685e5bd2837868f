#include "midi/audition.h"

#include <array>
#include <cstdint>

#include "app/messages.h"
#include "bank/patch_bank.h"
#include "editor/prophet_box.h"
#include "midi/midi_port.h"
#include "midi/sysex_messages.h"
#include "ui/kit.h"

namespace {

// Program 0 as the instrument sent it in the last audition; a shorter answer leaves the rest
// of an earlier one.
std::array<uint8_t, 32> saved_dump{};

constexpr int kProgramChange = 0xC0, kNoteOn = 0x90, kNoteOff = 0x80;
constexpr int kMiddleC = 0x3C, kVelocity = 0x40;
constexpr int kNoteOffRepeats = 5;
constexpr int kNoteOnSettle = 2000;

void SendProgramChange(int program) {
  SendByte(kProgramChange);
  SendByte(program);
}

void DrawNoteBox() {
  ui::PrintAt(kProphetBoxRow, kProphetBoxColumn, 31,
              "\xC4\xC4\xC4\xC4" "Audition" "\xC4\xC4\xC4\xC4");
  ui::PrintAt(kProphetBoxRow + 1, kProphetBoxColumn, 159, " Hit Any Key... ");
  ui::PrintAt(kProphetBoxRow + 2, kProphetBoxColumn, 31,
              "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
}

}  // namespace

void AuditionPatch(int n) {
  if (BankIsEmpty()) {
    ShowMessage(kMessageEmptyDataSet);
    return;
  }
  // No drain before the request: bytes already waiting are read as the start of the answer.
  DumpRequest(0);
  if (ProgramDump(saved_dump, DumpCheck::kRequireProgramZero) != 0) {
    ShowMessage(kMessageNotSysEx);
    return;
  }
  DrainInput();
  ProgramWrite(0, PatchBank.records[n]);
  DrainInput();
  SendProgramChange(99);
  DrainInput();
  SendProgramChange(0);
  DrawNoteBox();
  DrainInput();
  SendByte(kNoteOn);
  SendByte(kMiddleC);
  SendByte(kVelocity);
  BusyWait(kNoteOnSettle);
  ui::WaitKey();
  DrawProphetBox();
  for (int i = 0; i < kNoteOffRepeats; ++i) {
    SendByte(kNoteOff);
    SendByte(kMiddleC);
    SendByte(0);
  }
  ProgramWrite(0, saved_dump);
}
