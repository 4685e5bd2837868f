// The Save screen: the whole bank into a bank file, picked from a list or typed.
#include "screens/files/save_bank.h"

#include <string>

#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "bank/patch_bank.h"
#include "interchange/bank_file.h"
#include "screens/files/bank_file_picker.h"
#include "interchange/file_replacement.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

constexpr int kTypedNameLength = 14;

// A yes/no question answered at (row, column) in ui::kAttrEntry; Enter means Yes.
int AskAt(int row, int column) {
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(row, column);
  int answer = ui::AskYesNo('Y');
  ui::SetTextAttribute(ui::kAttrText);
  return answer;
}

// True when the file's own name (after the last slash) starts with a dot: such a file is
// hidden, and Load never lists it.
bool IsHiddenName(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return start < name.size() && name[start] == '.';
}

int WriteFailed(FileReplacement& file) {
  file.Abandon();
  ui::MoveCursor(9, 21);
  ui::ShowErrorBox("         Error Writing File!        ");
  return -1;
}

// The 100 records with a dot for every five. They go to a temporary file beside the target,
// which takes the target's name only when all of them are written and synced: whatever fails,
// an existing file stays as it was. 0 when saved; -1 after the error box.
int WriteBank(FileReplacement& file) {
  ui::ClearWindow(ui::kAttrText);
  ui::PrintCentred(9, ui::kAttrText, "Saving The Current Patches To The P.C.");
  ui::MoveCursor(11, 23);
  ui::PrintAtCursor("Data -> ");
  int since_dot = 0;
  for (int n = 0; n < kPatchCount; ++n) {
    BankFileRecord record = BuildBankFileRecord(n);
    if (file.Write(record.data(), record.size()) != 0) return WriteFailed(file);
    if (++since_dot == 5) {
      ui::PrintAtCursor(".");
      since_dot = 0;
    }
  }
  if (file.Commit() != 0) return WriteFailed(file);
  ui::PrintAtCursor(" 100");
  return 0;
}

}  // namespace

void SaveBank() {
  auto saved = OpenScreenFrame("<<< Save Patches To P.C. >>>", 17,
                               "[ F1 - Help ]  [ Y - Save ]  [ N / ESC - Exit ]");
  if (LeaveWhenBankIsEmpty(saved)) return;
  ui::PrintAt(11, 18, ui::kAttrText, "Save Current Bank To The P.C.?  [Y,n]: ");
  if (AskAt(11, 57) != 'Y') {
    LeaveScreen(std::move(saved), 0);
    return;
  }

  ui::ClearWindow(ui::kAttrText);
  ui::PrintAt(9, 29, ui::kAttrText, "New File?  [Y,n]: ");
  int new_file = AskAt(9, 47);
  if (new_file == 0) {
    LeaveScreen(std::move(saved), 0);
    return;
  }

  std::string name;
  if (new_file == 'N') {
    ui::ClearWindow(ui::kAttrText);
    ui::PrintAt(11, 29, ui::kAttrText, "One Moment, Please...");
    if (!ChooseBankFile(name)) {
      LeaveScreen(std::move(saved), 0);
      return;
    }
    // Any other failure leaves the name empty, and creating the file fails below.
  } else {
    ui::ShowCursor();
    ui::PrintAt(11, 32, ui::kAttrTitle, "[              ]");
    ui::SetTextAttribute(ui::kAttrEntry);
    ui::MoveCursor(11, 33);
    char typed[kTypedNameLength + 1];
    int ended = ui::ReadString(typed, kTypedNameLength);
    ui::SetTextAttribute(ui::kAttrText);
    if (ended != 0) {
      ui::MoveCursor(9, 21);
      ui::ShowErrorBox("          File Name Error!          ");
      LeaveScreen(std::move(saved), 0);
      return;
    }
    ui::HideCursor();
    name = typed;  // exactly as typed and shown, relative to the current directory
  }

  ui::ClearWindow(ui::kAttrText);
  ui::PrintAt(8, 35, ui::kAttrText, "File Name:");
  ShowFileName(9, name);
  ui::PrintAt(11, 27, ui::kAttrText, "Are You Sure ? [Y,n]: ");
  if (AskAt(11, 49) != 'Y') {
    LeaveScreen(std::move(saved), 0);
    return;
  }

  // A hidden name is refused like one that cannot be created: the bank would be saved where
  // the Load list never shows it.
  FileReplacement file;
  if (IsHiddenName(name) || file.Begin(name.c_str()) != 0) {
    ShowMessage(kMessageCannotOpenFile);
    LeaveScreen(std::move(saved), 0);
    return;
  }
  if (WriteBank(file) != 0) {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  ui::PrintAt(13, 28, ui::kAttrText, "The File Has Been Saved.");
  LeaveScreen(std::move(saved), 1);
}
