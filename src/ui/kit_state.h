#pragma once
// The kit's own state, shared by its source files and nobody else.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/kit.h"

namespace ui::detail {

struct Window {
  int top, left, bottom, right;  // screen rows and columns, border included
  int border_type;
  int border_attribute;
  int text_attribute;
  int cursor_row = 0, cursor_column = 0;  // inside the window
  ScreenImage under;                      // what the window covers, put back when it closes
};

struct KitState {
  Terminal* terminal = nullptr;
  ScreenImage screen;
  std::vector<Window> windows;
  bool escape_allowed = false;
  HelpHandler help_handler = nullptr;
  int help_key = 0;
  int help_category = 0;
  bool in_help = false;
  // Keys looked at by TakeTypedKey and left for the next key reads, oldest first.
  std::array<int, 16> looked_at{};
  int looked_at_count = 0;
  int64_t last_present_us = 0;  // on CurrentClock()
  bool dirty = false;
  // The screen takes the display's size; a change of it waits for ReadKeyOrNewSize.
  bool follows_display = false;
  bool new_size_waiting = false;
};

KitState& Kit();
// The active window, or a whole-screen pseudo window when none is open.
Window& Active();
int InsideTop(const Window& w);
int InsideLeft(const Window& w);
int InsideBottom(const Window& w);
int InsideRight(const Window& w);
void PutCell(int screen_row, int screen_column, unsigned char character, int attribute);
void SyncCursor();
// The screen at the display's size (never under the standard screen), blank and without windows.
void TakeDisplaySize();
// Presents the model when it changed and the last present is old enough for the eye.
void MarkChanged();

}  // namespace ui::detail
