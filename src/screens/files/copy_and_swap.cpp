// The Move screen: copy one patch over another, or exchange two, in the bank in memory.
#include "screens/files/copy_and_swap.h"

#include <utility>

#include "screens/common/bank_name_list.h"
#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "bank/patch_bank.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

constexpr int kNoNumber = 100;
constexpr int kEscaped = -1;

// How the two operations differ on screen.
struct Operation {
  int prompt_column;
  const char* prompt;
  int from_column, to_column;
  bool exchange;
};
constexpr Operation kCopy = {17, "Copy Patch From  [  ]  To  [  ]  !Overwrites!", 35, 45, false};
constexpr Operation kSwap = {18, "Swap Patch From  [  ]  To  [  ]  !Exchanges!", 36, 46, true};

// A two-character patch number typed at (22, column) in ui::kAttrEntry: the number, kNoNumber
// after the error box for one outside 0 to 99, or kEscaped.
int ReadPatchNumber(int column) {
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(22, column);
  char typed[3];
  if (ui::ReadString(typed, 2) != 0) return kEscaped;
  ui::SetTextAttribute(ui::kAttrText);
  return CheckPatchNumber(ui::NumberFromField(typed));
}

void ClearPromptLine() {
  ui::MoveCursor(22, 0);
  ui::ClearToEndOfLine();
}

// Asks for the two numbers and does the operation. false when Esc ended the screen.
bool MovePatches(const Operation& operation) {
  ui::PrintAt(22, operation.prompt_column, ui::kAttrText, operation.prompt);
  int from = ReadPatchNumber(operation.from_column);
  if (from == kEscaped) return false;
  if (from == kNoNumber) return true;
  int to = ReadPatchNumber(operation.to_column);
  if (to == kEscaped) return false;
  if (to == kNoNumber) return true;
  if (from == to) {
    ShowMessage(kMessageSamePatchNumbers);
    ClearPromptLine();
    return true;
  }
  ClearPromptLine();
  if (operation.exchange) {
    std::swap(PatchBank.names[from], PatchBank.names[to]);
    std::swap(PatchBank.records[from], PatchBank.records[to]);
  } else {
    PatchBank.names[to] = PatchBank.names[from];
    PatchBank.records[to] = PatchBank.records[from];
  }
  return true;
}

}  // namespace

void CopyAndSwap() {
  auto saved = OpenScreenFrame("<<< Copy And Swap Patches In Current Bank >>>", 13,
                               "[ F1 - Help ]  [ C - Copy ]  [ S - Swap ]  [ Esc - Exit ]");
  if (LeaveWhenBankIsEmpty(saved)) return;
  for (;;) {
    ui::SetTextAttribute(ui::kAttrText);
    BankNameList();
    ui::ShowCursor();
    ui::PrintAt(21, 15, ui::kAttrText, "'C' - Copy    'S' - Swap    All Others - Exit: [ ]");
    ui::SetTextAttribute(ui::kAttrEntry);
    ui::MoveCursor(21, 63);
    int choice = key::CharacterOf(ui::ReadKeyEcho());
    ui::SetTextAttribute(ui::kAttrText);
    ClearPromptLine();
    bool go_on = false;
    if (choice == 'C' || choice == 'c') go_on = MovePatches(kCopy);
    if (choice == 'S' || choice == 's') go_on = MovePatches(kSwap);
    if (!go_on) break;
  }
  LeaveScreen(std::move(saved), 0);
}
