#include "screens/transfer/transfer_screen.h"

#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "bank/patch_bank.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"

namespace {

// The progress line counts at the same place, in the window's text attribute.
void ShowProgress(int program) {
  ui::MoveCursor(11, 36);
  ui::PrintFormatted("Patch %d", program);
}

}  // namespace

void RunTransferScreen(const TransferScreenTexts& texts,
                       const std::function<TransferResult(const TransferProgress&)>& transfer) {
  auto saved = OpenScreenFrame(texts.title, 14, texts.key_line);
  ui::PrintAt(11, 36, ui::kAttrEntry, "Ready");
  if (ui::ReadKey() != key::kF10) {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  if (texts.needs_bank && LeaveWhenBankIsEmpty(saved)) return;
  ui::ClearWindow(ui::TextAttribute());
  ui::MoveCursor(9, 30);
  ui::PrintAtCursor(texts.heading);
  if (!transfer(ShowProgress).Succeeded()) {
    ShowMessage(texts.failure_message);
    LeaveScreen(std::move(saved), 0);
    return;
  }
  ui::MoveCursor(13, 29);
  ui::PrintAtCursor(texts.done);
  LeaveScreen(std::move(saved), 1);
}
