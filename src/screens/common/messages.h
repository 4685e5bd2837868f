#pragma once
// The canned error messages and the box that shows them.

// Message codes; every text is 34 characters.
constexpr int kMessageNotSysEx = 1;
constexpr int kMessageMidiError = 2;
constexpr int kMessageCannotOpenPrinter = 3;
constexpr int kMessageDosError = 4;
constexpr int kMessageCannotOpenFile = 5;
constexpr int kMessageEmptyDataSet = 6;
constexpr int kMessageSamePatchNumbers = 7;

// The text of a message code, or nullptr for a code the table does not hold.
const char* MessageText(int code);
// Moves the cursor of the active window to (9, 21) and, for a known code, shows its text in the
// error box until a key is pressed.
void ShowMessage(int code);
