/*
 * Opens and closes the frame around a menu screen. The saved screen returned on opening stays with
 * the caller and is moved back in on leaving, to be restored after the window is closed. The
 * empty-bank check takes the same exit, so a caller that gets true must return at once: its window
 * is closed and its saved pointer has been moved away.
 */
#include "screens/common/screen_frame.h"

#include "screens/common/messages.h"
#include "bank/patch_bank.h"
#include "ui/attributes.h"

std::unique_ptr<ui::SavedScreen> OpenScreenFrame(std::string_view title, int key_line_column,
                                                 std::string_view key_line) {
  auto saved = ui::SaveScreen();
  ui::AllowEscape(true);
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, ui::kAttrFrameBorder, ui::kAttrText);
  ui::TitleWindow(title, ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintOnBorder(key_line, ui::kBorderBottom, key_line_column, ui::kAttrTitle);
  return saved;
}

void LeaveScreen(std::unique_ptr<ui::SavedScreen> saved, int wait) {
  if (wait == 1) {
    ui::MoveCursor(22, 27);
    ui::PrintAtCursor("Hit Any Key To Continue...");
    ui::WaitKey();
  }
  ui::CloseWindow();
  ui::HideCursor();
  ui::AllowEscape(false);
  // A screen whose save failed for lack of memory has nothing to put back; closing its window
  // already uncovered what lay beneath.
  ui::RestoreScreen(std::move(saved));
}

bool LeaveWhenBankIsEmpty(std::unique_ptr<ui::SavedScreen>& saved) {
  if (!BankIsEmpty()) return false;
  ShowMessage(kMessageEmptyDataSet);
  LeaveScreen(std::move(saved), 0);
  return true;
}

int CheckPatchNumber(int number) {
  if (number >= 0 && number <= 99) return number;
  ui::ShowErrorBox("Incorrect Patch Number! Try Again...");
  // 100 lies just past the last patch number, 99, so a caller can tell a refused entry from a real
  // patch.
  return 100;
}

void ShadowOnOpen() { ui::ShadowWindow(ui::kAttrShadow); }
