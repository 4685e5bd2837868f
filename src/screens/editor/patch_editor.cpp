/*
 * Lets the user pick a patch from the name list and hands it to the parameter form. The window is
 * opened before the empty-bank check because that check's exit closes it. An entry is asked for
 * until it is valid or Esc is pressed; then the saved screen passes to the form, which does the
 * leaving.
 */
#include "screens/editor/patch_editor.h"

#include "screens/common/bank_name_list.h"
#include "screens/common/screen_frame.h"
#include "bank/parameter_table.h"
#include "bank/patch_bank.h"
#include "screens/editor/parameter_form.h"
#include "ui/attributes.h"
#include "ui/kit.h"

void PatchEditor() {
  auto saved = ui::SaveScreen();
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, ui::kAttrFrameBorder, ui::kAttrText);
  ui::TitleWindow("<<< Current Patch Bank Names >>>", ui::kTitleCentre, ui::kAttrTitle);
  if (LeaveWhenBankIsEmpty(saved)) return;
  BankNameList();
  ui::ShowCursor();
  ui::AllowEscape(true);
  ui::PrintOnBorder("[ F1 - Help ]  [ Enter The Patch Number You Want ]  [ Esc - Exit ]",
                    ui::kBorderBottom, 8, ui::kAttrTitle);
  // The text up to and including the bracket is 15 characters long, so the two entry cells start
  // at column 45, where the cursor is put.
  ui::PrintAt(22, 30, ui::kAttrText, "Patch Number: [  ]");
  ui::SetTextAttribute(ui::kAttrEntry);
  for (;;) {
    ui::MoveCursor(22, 45);
    char entry[3];
    if (ui::ReadString(entry, 2) == 1) {
      LeaveScreen(std::move(saved), 0);
      return;
    }
    int number = CheckPatchNumber(ui::NumberFromField(entry));
    if (number != 100) {
      CurrentPatch = number;
      break;
    }
    // The rejected entry is wiped so that the next one starts on clean positions.
    ui::PrintAt(22, 45, ui::kAttrText, "  ");
  }
  ParameterForm(std::move(saved));
}
