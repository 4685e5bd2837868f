#include "screens/transfer/upload_bank.h"

#include "screens/common/messages.h"
#include "screens/transfer/transfer_screen.h"

void UploadBank() {
  static constexpr TransferScreenTexts kTexts{
      "<<< Upload Patches From P.C. To Prophet 600 >>>",
      "[ F1 - Help ]  [ F10-Upload ]  [ All Other Keys Exit ]",
      "Uploading Patches...",
      "All Patches Uploaded.",
      // A byte the interface did not take means the instrument did not get the program: say so
      // with the failed program on the progress line, rather than count on to a false success.
      kMessageMidiError,
      true,
  };
  static const std::vector<ProgramSlot> kAll = AllPrograms();
  RunTransferScreen(kTexts, [](const TransferProgress& progress) {
    return UploadPrograms(PatchBank, kAll, progress);
  });
}
