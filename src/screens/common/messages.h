#pragma once
// The canned error messages and the box that shows them.

// The canned messages by their numbers; every text is 34 characters. A number that names none
// (MessageCode{0}, MessageCode{9}) shows nothing.
enum class MessageCode : int {
  kNotSysEx = 1,
  kMidiError = 2,
  kCannotOpenPrinter = 3,
  kDosError = 4,
  kCannotOpenFile = 5,
  kEmptyDataSet = 6,
  kSamePatchNumbers = 7,
};

// The text of a message code, or nullptr for a code the table does not hold.
const char* MessageText(MessageCode code);
// Moves the cursor of the active window to (9, 21) and, for a known code, shows its text in the
// error box until a key is pressed.
void ShowMessage(MessageCode code);
