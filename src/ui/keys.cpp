// Key reading and the kit's prompts: string entry and the yes/no question.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"
#include "ui/kit_state.h"
#include "system/clock.h"

namespace ui {

using namespace detail;

namespace {

// A new size of the display seen by a key wait: the device left the display blank, so the
// screen as it stands is shown again; the program that follows the display draws it at the new
// size when it next waits with no prompt open.
void NoteNewSize() {
  auto& kit = Kit();
  if (kit.follows_display) kit.new_size_waiting = true;
  Refresh();
}

int NextKey(bool new_size_wanted) {
  auto& kit = Kit();
  for (;;) {
    if (new_size_wanted && kit.new_size_waiting) {
      kit.new_size_waiting = false;
      TakeDisplaySize();
      return key::kResize;
    }
    Refresh();
    int code = -1;
    if (kit.looked_at_count > 0) {
      code = kit.looked_at[0];
      std::copy(kit.looked_at.begin() + 1, kit.looked_at.begin() + kit.looked_at_count,
                kit.looked_at.begin());
      --kit.looked_at_count;
    } else {
      code = kit.terminal->ReadKey(-1);
    }
    if (code < 0) continue;
    if (code == key::kResize) {
      if (!kit.follows_display) continue;  // the loop's Refresh shows the screen again
      kit.new_size_waiting = true;
      // A box open over the old screen (a prompt, a question, help) is given the new size as a
      // key and closes, as at Esc: drawn at the old size it would be cut or out of sight while
      // it still took the keys.
      if (!new_size_wanted) return key::kResize;
      continue;
    }
    // What the key changes is shown by the next key wait as one update; only work that goes on
    // longer than a frame shows itself before that.
    kit.last_present_us = sys::CurrentClock().NowMicroseconds();
    if (code == kit.help_key && kit.help_handler != nullptr) {
      if (!kit.in_help) {
        kit.in_help = true;
        kit.help_handler();
        kit.in_help = false;
        // Help that closed at a new size closes the prompt it was called from too.
        if (kit.new_size_waiting && !new_size_wanted) return key::kResize;
      }
      continue;
    }
    return code;
  }
}

}  // namespace

int ReadKey() { return NextKey(false); }

int ReadKeyOrNewSize() { return NextKey(true); }

void DiscardPendingKeys() {
  auto& kit = Kit();
  kit.looked_at_count = 0;
  for (int typed; (typed = kit.terminal->ReadKey(0)) >= 0;)
    if (typed == key::kResize) NoteNewSize();
}

bool TakeTypedKey(int code) {
  auto& kit = Kit();
  if (kit.terminal == nullptr) return false;
  while (kit.looked_at_count < static_cast<int>(kit.looked_at.size())) {
    int typed = kit.terminal->ReadKey(0);
    if (typed < 0) break;
    if (typed == key::kResize) {
      NoteNewSize();
      continue;
    }
    kit.looked_at[kit.looked_at_count++] = typed;
  }
  for (int i = 0; i < kit.looked_at_count; ++i) {
    if (kit.looked_at[i] != code) continue;
    std::copy(kit.looked_at.begin() + i + 1, kit.looked_at.begin() + kit.looked_at_count,
              kit.looked_at.begin() + i);
    --kit.looked_at_count;
    return true;
  }
  return false;
}

int WaitKey() {
  DiscardPendingKeys();
  return key::CharacterOf(ReadKey());
}

int ReadKeyEcho() {
  int code = ReadKey();
  if (key::IsPrintable(code)) {
    char text[2] = {static_cast<char>(key::CharacterOf(code)), '\0'};
    PrintAtCursor(text);
  }
  return code;
}

int ReadString(char* buffer, int max_length) {
  int length = 0;
  buffer[0] = '\0';
  // What the entry positions showed before typing, put back by Backspace.
  auto& screen = Kit().screen;
  const int row = screen.cursor_row, first = screen.cursor_column;
  const std::vector<Cell> before(screen.cells[row], screen.cells[row] + screen.columns());
  for (;;) {
    int code = ReadKey();
    if (code == key::kEnter) return 0;
    if ((code == key::kEsc && EscapeAllowed()) || code == key::kResize) {
      buffer[0] = '\0';
      return 1;
    }
    if (code == key::kBackspace) {
      if (length > 0) {
        buffer[--length] = '\0';
        MoveCursor(CursorRow(), CursorColumn() - 1);
        int column = first + length;
        if (column < screen.columns()) screen.cells[row][column] = before[column];
        MarkChanged();
      }
      continue;
    }
    if (key::IsPrintable(code) && length < max_length) {
      char ch = static_cast<char>(key::CharacterOf(code));
      buffer[length++] = ch;
      buffer[length] = '\0';
      char text[2] = {ch, '\0'};
      PrintAtCursor(text);
    }
  }
}

int AskYesNo(int default_answer) {
  for (;;) {
    int code = ReadKey();
    int ch = key::CharacterOf(code);
    int answer = 0;
    if (ch == 'Y' || ch == 'y') answer = 'Y';
    if (ch == 'N' || ch == 'n') answer = 'N';
    if (code == key::kEnter) answer = default_answer == 'N' || default_answer == 'n' ? 'N' : 'Y';
    if ((code == key::kEsc && EscapeAllowed()) || code == key::kResize) return 0;
    if (answer == 0) continue;
    int row = CursorRow(), column = CursorColumn();
    PrintAtCursor(answer == 'Y' ? "Yes" : "No ");
    MoveCursor(row, column);
    return answer;
  }
}

void ShowErrorBox(std::string_view text) {
  auto& kit = Kit();
  int cursor_row = kit.screen.cursor_row;
  int cursor_column = kit.screen.cursor_column;
  int window_row = CursorRow(), window_column = CursorColumn();
  int width = static_cast<int>(text.size()) + 4;
  int top = cursor_row > kit.screen.rows() - 5 ? cursor_row - 4 : cursor_row + 2;
  int left = cursor_column;
  const int columns = kit.screen.columns();
  if (left + width > columns) left = columns - width;
  if (left < 0) left = 0;
  int right = left + width - 1;
  if (right >= columns) right = columns - 1;
  if (OpenWindow(top, left, top + 2, right, kBorderSingle, kAttrEntry, kAttrEntry)) {
    TitleWindow("[ Error ]", kTitleCentre, kAttrEntry);
    PrintAt(0, 1, kAttrTitle, text);
    Beep();
    WaitKey();
    CloseWindow();
  }
  MoveCursor(window_row, window_column);
}

void NumberToField(int value, char* field, int width) {
  char digits[16];
  int length = std::snprintf(digits, sizeof digits, "%d", value);
  int pad = width - length;
  for (int i = 0; i < width; ++i) field[i] = i < pad ? ' ' : digits[i - pad];
  if (pad < 0) std::memcpy(field, digits, static_cast<size_t>(width));
  field[width] = '\0';
}

}  // namespace ui
