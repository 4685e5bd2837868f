#include "midi/receive_bank.h"

#include "app/messages.h"
#include "app/screen_frame.h"
#include "bank/patch_bank.h"
#include "midi/midi_port.h"
#include "midi/sysex_messages.h"
#include "ui/key_codes.h"

namespace {

// "Patch ", the number right-aligned in three columns, and a blank.
void SetGeneratedName(int n) {
  char number[4];
  ui::NumberToField(n, number, 3);
  PatchName& name = PatchBank.names[n];
  name.fill('\0');
  const char* prefix = "Patch ";
  int k = 0;
  for (const char* p = prefix; *p != '\0'; ++p) name[k++] = *p;
  for (int i = 0; i < 3; ++i) name[k++] = number[i];
  name[k++] = ' ';
}

}  // namespace

void ReceiveBank() {
  auto saved = OpenScreenFrame("<<< Receive Patches From Prophet 600 To P.C. >>>", 14,
                               "[ F1-Help ]  [ F10-Receive ]  [ All Other Keys Exit ]");
  ui::PrintAt(11, 36, 79, "Ready");
  if (ui::ReadKey() != key::kF10) {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  ui::ClearWindow(ui::TextAttribute());
  ui::MoveCursor(9, 30);
  ui::PrintAtCursor("Receiving Patches...");
  for (int pp = 0; pp < kPatchCount; ++pp) {
    ui::MoveCursor(11, 36);
    ui::PrintFormatted("Patch %d", pp);
    SetGeneratedName(pp);
    DrainInput();
    DumpRequest(pp);
    if (ProgramDump(PatchBank.records[pp], DumpCheck::kIgnoreProgram) != 0) {
      ShowMessage(kMessageNotSysEx);
      LeaveScreen(std::move(saved), 0);
      return;
    }
  }
  ui::MoveCursor(13, 29);
  ui::PrintAtCursor("All Patches Received.");
  LeaveScreen(std::move(saved), 1);
}
