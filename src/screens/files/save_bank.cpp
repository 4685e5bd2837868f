// The Save screen: the whole bank into a bank file, picked from a list or typed.
#include "screens/files/save_bank.h"

#include <optional>
#include <string>

#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "bank/patch_bank.h"
#include "interchange/bank_file_lock.h"
#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "interchange/tvx_format.h"
#include "screens/files/bank_file_picker.h"
#include "screens/files/seen_bank_files.h"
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

// A name with the extension of another bank format (.json, .syx, .mid) is saved in that format,
// so that what is saved as b.json is read as a .json; .TVX and any other name get .TVX bytes.
bool SavedInOtherFormat(const std::string& name) {
  std::optional<interchange::BankFormat> format = interchange::FormatOfPath(name);
  return format && *format != interchange::BankFormat::kTvx;
}

int WriteFailed() {
  ui::MoveCursor(9, 21);
  ui::ShowErrorBox("         Error Writing File!        ");
  return -1;
}

int WriteFailed(FileReplacement& file) {
  file.Abandon();
  return WriteFailed();
}

void ShowSaving() {
  ui::ClearWindow(ui::kAttrText);
  ui::PrintCentred(9, ui::kAttrText, "Saving The Current Patches To The P.C.");
  ui::MoveCursor(11, 23);
  ui::PrintAtCursor("Data -> ");
}

void DotEveryFive(int n) {
  if ((n + 1) % 5 == 0) ui::PrintAtCursor(".");
}

// The 100 records with a dot for every five. They go to a temporary file beside the target,
// which takes the target's name only when all of them are written and synced: whatever fails,
// an existing file stays as it was. 0 when saved; -1 after the error box.
int WriteBank(FileReplacement& file) {
  ShowSaving();
  if (interchange::WriteTvxRecords(PatchBank, file, DotEveryFive) != 0) return WriteFailed(file);
  if (file.Commit() != 0) return WriteFailed(file);
  ui::PrintAtCursor(" 100");
  return 0;
}

// The bank in the format of the name's extension, through the same safe replacement; the
// progress line fills once the file is whole.
int WriteBankInOtherFormat(const std::string& name) {
  ShowSaving();
  if (!interchange::WriteBankFile(name, PatchBank).empty()) return WriteFailed();
  for (int n = 0; n < kPatchCount; ++n) DotEveryFive(n);
  ui::PrintAtCursor(" 100");
  return 0;
}

// Asked when the file was loaded or saved before and has changed since (another program saved
// over it): No, the default, leaves it as it is. True to go on.
bool OverwriteChangedFile(const std::string& name) {
  if (!BankFileChangedSinceSeen(name)) return true;
  ui::ClearWindow(ui::kAttrText);
  ui::PrintCentred(9, ui::kAttrText, "The File Has Changed Since It Was Loaded Or Saved!");
  ui::PrintAt(11, 27, ui::kAttrText, "Overwrite It ? [y,N]: ");
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(11, 49);
  int answer = ui::AskYesNo('N');
  ui::SetTextAttribute(ui::kAttrText);
  return answer == 'Y';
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
  // the Load list never shows it. The file is written under its lock, taken first and let go
  // last, so that a tulvex-bank changing it meanwhile loses nothing; a lock that another writer
  // holds too long fails the save as a file that cannot be created does. The question about a
  // changed file is asked under the lock too, so that no change slips in after it.
  interchange::BankFileLock lock;
  if (IsHiddenName(name) || !lock.Acquire(name).empty()) {
    ShowMessage(MessageCode::kCannotOpenFile);
    LeaveScreen(std::move(saved), 0);
    return;
  }
  if (!OverwriteChangedFile(name)) {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  bool other_format = SavedInOtherFormat(name);
  FileReplacement file;
  if (other_format ? !interchange::OutputPathProblem(name).empty() : file.Begin(name.c_str()) != 0) {
    ShowMessage(MessageCode::kCannotOpenFile);
    LeaveScreen(std::move(saved), 0);
    return;
  }
  if ((other_format ? WriteBankInOtherFormat(name) : WriteBank(file)) != 0) {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  NoteBankFileSeen(name);
  ui::PrintAt(13, 28, ui::kAttrText, "The File Has Been Saved.");
  LeaveScreen(std::move(saved), 1);
}
