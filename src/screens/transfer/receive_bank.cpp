#include "screens/transfer/receive_bank.h"

#include "screens/common/messages.h"
#include "screens/transfer/transfer_screen.h"

void ReceiveBank() {
  static constexpr TransferScreenTexts kTexts{
      "<<< Receive Patches From Prophet 600 To P.C. >>>",
      "[ F1-Help ]  [ F10-Receive ]  [ All Other Keys Exit ]",
      "Receiving Patches...",
      "All Patches Received.",
      kMessageNotSysEx,
      false,
  };
  RunTransferScreen(kTexts, [](const TransferProgress& progress) {
    return ReceivePrograms(PatchBank, progress);
  });
}
