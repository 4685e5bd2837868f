#pragma once
// The text-window kit: stacked windows on the screen model (25 x 80 unless the program takes the
// whole display), output, keys, prompts and the error box.
// Positions are (row, column) inside the active window, counted from 0. Attributes are PC text attributes.
#include <memory>
#include <string_view>

#include "ui/screen_image.h"
#include "ui/terminal.h"

namespace ui {

// Border types.
constexpr int kBorderSingle = 0, kBorderDouble = 1, kBorderDoubleSides = 2, kBorderDoubleTop = 3,
              kBorderHalfBlocks = 4, kBorderNone = 5;
// Title positions and border sides.
constexpr int kTitleLeft = 1, kTitleCentre = 2, kTitleRight = 3;
constexpr int kBorderBottom = 1;

using WindowOpenCallback = void (*)();

// --- Screen ---
// Binds the kit to a terminal and blanks the model. Also resets all kit state (windows, Esc, help).
void InitialiseVideo(Terminal& terminal);
// The screen from now on as large as the display, never under 25 x 80, blank and without
// windows; it follows the display's changes of size through ReadKeyOrNewSize.
void FollowDisplaySize();
int ScreenRows();
int ScreenColumns();
Terminal& ActiveTerminal();
const ScreenImage& CurrentScreen();
ScreenImage& MutableScreen();  // for layers that draw straight into the model (the help window, forms)
struct SavedScreen {
  ScreenImage image;
};
// A copy of the whole screen and cursor; nullptr when memory is short.
std::unique_ptr<SavedScreen> SaveScreen();
// Puts the cells and the cursor back exactly and releases the buffer; a null buffer does nothing.
void RestoreScreen(std::unique_ptr<SavedScreen> saved);
void HideCursor();
void ShowCursor();
// Sends the model to the terminal now (the kit does this itself before every key wait).
void Refresh();
// Sends the whole model again, every cell, over whatever the display shows (Ctrl-L).
void RedrawDisplay();

// --- Windows ---
// Non-zero on success. The window is filled with blanks in its text attribute and becomes active.
int OpenWindow(int top, int left, int bottom, int right, int border_type, int border_attribute,
               int text_attribute);
void CloseWindow();
void CloseAllWindows();
int WindowCount();
void TitleWindow(std::string_view text, int position, int attribute);
void PrintOnBorder(std::string_view text, int side, int column, int attribute);
void ShadowWindow(int attribute);
void SetTextAttribute(int attribute);
int TextAttribute();
void ClearWindow(int attribute);
void ClearToEndOfLine();
// Inside size of the active window.
int WindowRows();
int WindowColumns();
// Screen position of the active window's inside (row and column of its (0, 0)).
int WindowScreenRow();
int WindowScreenColumn();

// --- Output ---
void MoveCursor(int row, int column);
int CursorRow();
int CursorColumn();
// Cut at the right edge of the window; the cursor does not move.
void PrintAt(int row, int column, int attribute, std::string_view text);
void PrintCentred(int row, int attribute, std::string_view text);
// At the cursor in the text attribute: "\a" beeps, "\n" starts a new line; wraps at the right edge
// and scrolls at the bottom.
void PrintAtCursor(std::string_view text);
void PrintFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Exactly `count` characters at the cursor: the text up to its first NUL, then blanks.
void PrintCount(const char* text, int count);
void Beep();

// --- Esc switch ---
void AllowEscape(bool allowed);
bool EscapeAllowed();

// --- Keys ---
// One key as scan code x 256 + character; the help key runs the help handler and the wait goes on.
// In a program that follows the display's size, a new size comes once as key::kResize, for the
// box that waits to close.
int ReadKey();
// ReadKey for a program that follows the display's size, where it waits with no prompt open:
// after the display changed size it gives key::kResize with the screen at the new size, blank and
// without windows, to be drawn again.
int ReadKeyOrNewSize();
// Throws away keys already typed.
void DiscardPendingKeys();
// Looks at the keys typed so far without waiting: when `code` is among them, takes it out and
// gives true. The others stay for the next key reads, in the order they were typed.
bool TakeTypedKey(int code);
// Discards pending keys, waits for one and gives its character code.
int WaitKey();
// Reads a key and echoes it at the cursor when printable; gives the key code.
int ReadKeyEcho();
// At most max_length printable characters at the cursor, echoed in the text attribute; Backspace edits.
// Enter gives 0, an allowed Esc (or a new size) gives 1 and an empty buffer. `buffer` holds
// max_length + 1 bytes.
int ReadString(char* buffer, int max_length);
// Y, y, N, n, Enter (the default, 'Y' or 'N'); echoes "Yes" or "No " at the cursor.
// Gives 'Y', 'N', or 0 for an allowed Esc or a new size.
int AskYesNo(int default_answer);

// --- Error box ---
void ShowErrorBox(std::string_view text);

// --- Help hook ---
using HelpHandler = void (*)();
// The handler runs when `hot_key` is read in any key wait; it does not nest.
void SetHelpHandler(HelpHandler handler, int hot_key);
void SetHelpCategory(int category);
int HelpCategory();

// --- Text fields ---
// `value` right-aligned in `width` characters, blank-padded, then a NUL (field holds width + 1 bytes).
void NumberToField(int value, char* field, int width);
// Leading white space, an optional sign, digits up to the first other character; no digits give 0.
int NumberFromField(const char* field);
// True when the text is empty or only white space.
bool FieldIsBlank(const char* field);

}  // namespace ui
