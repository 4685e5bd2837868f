#include "midi/upload_bank.h"

#include "app/messages.h"
#include "app/screen_frame.h"
#include "bank/patch_bank.h"
#include "midi/midi_port.h"
#include "midi/sysex_messages.h"
#include "ui/key_codes.h"

void UploadBank() {
  auto saved = OpenScreenFrame("<<< Upload Patches From P.C. To Prophet 600 >>>", 14,
                               "[ F1 - Help ]  [ F10-Upload ]  [ All Other Keys Exit ]");
  ui::PrintAt(11, 36, 79, "Ready");
  if (ui::ReadKey() != key::kF10) {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  if (BankIsEmpty()) {
    ShowMessage(kMessageEmptyDataSet);
    LeaveScreen(std::move(saved), 0);
    return;
  }
  DrainInput();
  ui::ClearWindow(ui::TextAttribute());
  ui::MoveCursor(9, 30);
  ui::PrintAtCursor("Uploading Patches...");
  for (int pp = 0; pp < kPatchCount; ++pp) {
    int refused = CheckedProgramWrite(pp, PatchBank.records[pp]);
    ui::MoveCursor(11, 36);
    ui::PrintFormatted("Patch %d", pp);
    // A byte the interface did not take means the instrument did not get the program: say so
    // with the failed program on the progress line, rather than count on to a false success.
    if (refused != 0) {
      ShowMessage(kMessageMidiError);
      LeaveScreen(std::move(saved), 0);
      return;
    }
  }
  ui::MoveCursor(13, 29);
  ui::PrintAtCursor("All Patches Uploaded.");
  LeaveScreen(std::move(saved), 1);
}
