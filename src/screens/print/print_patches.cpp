#include "screens/print/print_patches.h"

#include "screens/common/bank_name_list.h"
#include "screens/common/screen_frame.h"
#include "bank/field_conversion.h"
#include "print/patch_chart.h"
#include "screens/print/print_pages.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

// The chart of patch n, filled in with its values.
void PrintPatchChart(int n) {
  UnpackPatch(n);
  PrintFilledChart(n);
}

}  // namespace

void PrintPatches() {
  auto saved = OpenScreenFrame("<<< Print Patches From The Current Bank >>>", 26,
                               "[ F1 - Help ]  [ Esc - Exit ]");
  BankNameList();
  ui::ShowCursor();
  ui::PrintAt(21, 23, ui::kAttrText, "Print Patches From  [  ]  To  [  ]");
  ui::SetTextAttribute(ui::kAttrEntry);
  char entry[3];
  ui::MoveCursor(21, 44);
  if (ui::ReadString(entry, 2) != 0) return LeaveScreen(std::move(saved), 0);
  int from = CheckPatchNumber(ui::NumberFromField(entry));
  if (from == 100) return LeaveScreen(std::move(saved), 0);
  ui::MoveCursor(21, 54);
  if (ui::ReadString(entry, 2) != 0) return LeaveScreen(std::move(saved), 0);
  ui::SetTextAttribute(ui::kAttrText);
  int to = CheckPatchNumber(ui::NumberFromField(entry));
  if (to == 100) return LeaveScreen(std::move(saved), 0);

  ui::MoveCursor(21, 0);
  ui::ClearToEndOfLine();
  // From greater than To passes the prompt and prints nothing.
  PrintPages({21, 16, 28, "Printing Your Patches..."}, from, to, PrintPatchChart);
  LeaveScreen(std::move(saved), 0);
}
