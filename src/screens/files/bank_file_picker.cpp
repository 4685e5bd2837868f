/*
 * Runs the file picker for bank files, sorts its results into leaving or going on, and fits a long
 * path into one row.
 */
#include "screens/files/bank_file_picker.h"

#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "ui/attributes.h"
#include "ui/file_picker.h"
#include "ui/kit.h"

int PickBankFile(std::string& path) {
  path.clear();
  const ui::PickerBox box{10, 10, 20, 65, ui::kBorderSingle, ui::kAttrFrameBorder, ui::kAttrText,
                        ui::kAttrTitle};
  return ui::PickFile(box, "*.TVX", ShadowOnOpen, path);
}

bool ChooseBankFile(std::string& path) {
  int picked = PickBankFile(path);
  if (picked == ui::kPickEscape) return false;
  if (picked == ui::kPickNoMemory) {
    ShowMessage(kMessageDosError);
    return false;
  }
  return true;
}

void ShowFileName(int row, std::string_view name) {
  size_t room = static_cast<size_t>(ui::WindowColumns());
  if (name.size() <= room) {
    ui::PrintCentred(row, ui::kAttrText, name);
    return;
  }
  // The dots count towards the room: with 78 columns and a name of 100 characters, the last 75
  // follow the dots. The window must be at least 3 columns wide, since the subtraction is
  // unsigned.
  std::string shown = "...";
  shown += name.substr(name.size() - (room - shown.size()));
  ui::PrintCentred(row, ui::kAttrText, shown);
}
