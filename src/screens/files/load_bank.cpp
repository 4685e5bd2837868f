// The Load screen: a bank file chosen from a list into the bank.
#include "screens/files/load_bank.h"

#include <cstdio>
#include <optional>
#include <string>

#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "bank/patch_bank.h"
#include "interchange/tvx_format.h"
#include "screens/files/bank_file_picker.h"
#include "screens/files/seen_bank_files.h"
#include "system/file_stamp.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

void ShowLoaded(int n) {
  ui::MoveCursor(11, 36);
  ui::PrintFormatted("Patch %d", n);
}

}  // namespace

void LoadBank() {
  auto saved = OpenScreenFrame("<<< Load Patches From P.C. >>>", 17,
                               "[ F1 - Help ]  [ Y - Load ]  [ N / ESC - Exit ]");
  ui::PrintAt(11, 29, ui::kAttrText, "One Moment, Please...");
  ui::HideCursor();
  std::string path;
  if (!ChooseBankFile(path)) {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ShowMessage(MessageCode::kCannotOpenFile);
    LeaveScreen(std::move(saved), 0);
    return;
  }
  ui::ClearWindow(ui::kAttrText);
  ui::PrintAt(8, 29, ui::kAttrText, "Loading Patches From:");
  ShowFileName(9, path);
  // Taken before the read: a change made while it reads shows as a change at the next save.
  std::optional<sys::FileStamp> stamp = sys::StampOfDescriptor(fileno(file));
  int status = interchange::ReadTvxFile(file, PatchBank, ShowLoaded);
  std::fclose(file);
  if (status != 0) {
    ui::MoveCursor(9, 21);
    ui::ShowErrorBox("         Error Reading File!        ");
    LeaveScreen(std::move(saved), 0);
    return;
  }
  NoteBankFileSeen(path, stamp);
  ui::PrintAt(13, 27, ui::kAttrText, "The File Has Been Loaded.");
  LeaveScreen(std::move(saved), 1);
}
