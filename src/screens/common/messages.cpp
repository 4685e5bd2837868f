/*
 * Turns a message code into its fixed text by searching a small table from the front, and shows
 * that text in the kit's error box.
 */
#include "screens/common/messages.h"

#include <array>

#include "ui/kit.h"

namespace {

struct Message {
  int code;
  const char* text;
};

constexpr std::array<Message, 7> kMessages = {{
    {kMessageNotSysEx, "Not Sys - Ex!  Error Reading Data!"},
    {kMessageMidiError, "   MIDI Error!  Patch Not Sent!   "},
    {kMessageCannotOpenPrinter, "       Cannot Open Printer!       "},
    {kMessageDosError, "           DOS Error!!!           "},
    {kMessageCannotOpenFile, "         Cannot Open File!!!      "},
    {kMessageEmptyDataSet, "  Empty Data Set!  Load Data ...  "},
    {kMessageSamePatchNumbers, "    Patch Numbers Are The Same!   "},
}};

}  // namespace

const char* MessageText(int code) {
  for (const Message& message : kMessages)
    if (message.code == code) return message.text;
  return nullptr;
}

void ShowMessage(int code) {
  // The cursor moves before the code is looked up, so an unknown code still leaves it at (9, 21)
  // although no box appears.
  ui::MoveCursor(9, 21);
  if (const char* text = MessageText(code)) ui::ShowErrorBox(text);
}
