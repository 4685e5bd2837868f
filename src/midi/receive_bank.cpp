/*
 * Supplies the texts and the transfer step for a bank receive; RunTransferScreen gets the step as
 * a callable whose progress argument goes on to ReceivePrograms.
 */
#include "midi/receive_bank.h"

#include "app/messages.h"
#include "midi/transfer_screen.h"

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
