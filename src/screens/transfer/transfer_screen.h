#pragma once
// The screen that Receive and Upload share: the frame, "Ready", F10 to start (any other key
// leaves), then the transfer under its heading, and the closing line or the error box.
#include <functional>

#include "midi/bank_transfer.h"

struct TransferScreenTexts {
  const char* title;     // centred on the top border
  const char* key_line;  // on the bottom border from column 14
  const char* heading;   // "Receiving Patches..." at (9, 30)
  const char* done;      // "All Patches Received." at (13, 29)
  int failure_message;   // the MessageCode shown when the transfer fails
  bool needs_bank;       // an empty bank is refused (MessageCode 6) before anything is sent
};

// Runs the screen; `transfer` runs the exchange with a progress callback that shows "Patch %d".
void RunTransferScreen(const TransferScreenTexts& texts,
                       const std::function<TransferResult(const TransferProgress&)>& transfer);
