#include "screens/transfer/upload_bank.h"

#include "bank/patch_bank.h"
#include "screens/common/messages.h"
#include "screens/transfer/transfer_screen.h"

namespace {

// The patches that hold data, each into its own program: a slot that a short file or a bank of
// a few patches left empty would only overwrite the instrument's program with zeros.
std::vector<ProgramSlot> ProgramsHoldingData() {
  std::vector<ProgramSlot> slots;
  for (int n = 0; n < kPatchCount; ++n)
    if (PatchHoldsData(PatchBank, n)) slots.push_back({n, n});
  return slots;
}

}  // namespace

void UploadBank() {
  static constexpr TransferScreenTexts kTexts{
      "<<< Upload Patches From P.C. To Prophet 600 >>>",
      "[ F1 - Help ]  [ F10-Upload ]  [ All Other Keys Exit ]",
      "Uploading Patches...",
      "All Patches Uploaded.",
      // A byte the interface did not take means the instrument did not get the program: say so
      // with the failed program on the progress line, rather than count on to a false success.
      MessageCode::kMidiError,
      true,
  };
  RunTransferScreen(kTexts, [](const TransferProgress& progress) {
    return UploadPrograms(PatchBank, ProgramsHoldingData(), progress);
  });
}
