/*
 * Plays a bank record until a key is pressed, with a note box drawn over the form's decorative box
 * in the meantime.
 */
#include "screens/editor/patch_audition.h"

#include "screens/common/messages.h"
#include "bank/patch_bank.h"
#include "screens/editor/prophet_box.h"
#include "midi/audition.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

void DrawNoteBox() {
  // The literal is split before "Audition" because a hex escape takes in all hex digits that
  // follow it, and the A would become part of the last \xC4.
  ui::PrintAt(kProphetBoxRow, kProphetBoxColumn, ui::kAttrText,
              "\xC4\xC4\xC4\xC4" "Audition" "\xC4\xC4\xC4\xC4");
  ui::PrintAt(kProphetBoxRow + 1, kProphetBoxColumn, ui::kAttrBlinking, " Hit Any Key... ");
  ui::PrintAt(kProphetBoxRow + 2, kProphetBoxColumn, ui::kAttrText,
              "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
}

}  // namespace

void AuditionPatch(int n) {
  if (BankIsEmpty()) {
    ShowMessage(kMessageEmptyDataSet);
    return;
  }
  if (!StartAudition(PatchBank.records[n]).Succeeded()) {
    ShowMessage(kMessageNotSysEx);
    return;
  }
  DrawNoteBox();
  ui::WaitKey();
  DrawProphetBox();
  StopAudition();
}
