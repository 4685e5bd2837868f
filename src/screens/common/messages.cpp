#include "screens/common/messages.h"

#include <array>

#include "ui/kit.h"

namespace {

struct Message {
  MessageCode code;
  const char* text;
};

constexpr std::array<Message, 7> kMessages = {{
    {MessageCode::kNotSysEx, "Not Sys - Ex!  Error Reading Data!"},
    {MessageCode::kMidiError, "   MIDI Error!  Patch Not Sent!   "},
    {MessageCode::kCannotOpenPrinter, "       Cannot Open Printer!       "},
    {MessageCode::kDosError, "           DOS Error!!!           "},
    {MessageCode::kCannotOpenFile, "         Cannot Open File!!!      "},
    {MessageCode::kEmptyDataSet, "  Empty Data Set!  Load Data ...  "},
    {MessageCode::kSamePatchNumbers, "    Patch Numbers Are The Same!   "},
}};

}  // namespace

const char* MessageText(MessageCode code) {
  for (const Message& message : kMessages)
    if (message.code == code) return message.text;
  return nullptr;
}

void ShowMessage(MessageCode code) {
  ui::MoveCursor(9, 21);
  if (const char* text = MessageText(code)) ui::ShowErrorBox(text);
}
