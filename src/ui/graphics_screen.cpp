/*
 * Draws text and lines into one in-memory picture and hands it to the terminal's presenter for
 * display. Printing, plotting and clearing change memory alone; the picture reaches the display
 * when WaitGraphicsKey shows it. SetVideoMode comes first, as it finds the presenter and blanks
 * the image, and RestoreVideoMode hides the picture and forgets the presenter. The functions share
 * the single object that State() gives.
 */
#include "ui/graphics_screen.h"

#include <cstdlib>

#include "ui/graphics_presenter.h"
#include "ui/key_codes.h"
#include "ui/kit.h"
#include "ui/kit_state.h"

namespace ui {

namespace {

// The colours and the pen are not reset by SetVideoMode or ClearGraphics, so they carry over from
// one picture to the next.
struct GraphicsState {
  GraphicsImage image;
  GraphicsPresenter* presenter = nullptr;  // set while the mode is on
  int text_row = 1, text_column = 1;
  int text_colour = 3;
  int drawing_colour = 3;
  int pen_x = 0, pen_y = 0;
};

GraphicsState& State() {
  static GraphicsState state;
  return state;
}

// Pixels off the screen are dropped here, so a line may start, end or pass outside it.
void Plot(int x, int y) {
  auto& s = State();
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return;
  s.image.pixels[y][x] = static_cast<uint8_t>(s.drawing_colour & 3);
}

}  // namespace

bool SetVideoMode(int mode) {
  Terminal& terminal = ActiveTerminal();
  GraphicsPresenter* presenter = terminal.Graphics();
  if (mode != kVideoMode320x200x4 || presenter == nullptr || !terminal.HasColours()) return false;
  Refresh();  // the text screen as it stands is what comes back afterwards
  State().presenter = presenter;
  ClearGraphics();
  State().image.palette = 0;
  return true;
}

void RestoreVideoMode() {
  auto& s = State();
  if (s.presenter == nullptr) return;
  s.presenter->Hide();
  s.presenter = nullptr;
}

bool GraphicsModeActive() { return State().presenter != nullptr; }

void ClearGraphics() {
  auto& s = State();
  // Assigning a fresh image would also set the palette back to 0.
  int palette = s.image.palette;
  s.image = GraphicsImage{};
  s.image.palette = palette;
  s.text_row = s.text_column = 1;
}

void SelectPalette(int palette) { State().image.palette = palette & 1; }
void SetGraphicsTextColour(int colour) { State().text_colour = colour & 3; }

void SetGraphicsTextPosition(int row, int column) {
  State().text_row = row;
  State().text_column = column;
}

void PrintGraphicsText(std::string_view text) {
  auto& s = State();
  for (char ch : text) {
    // The wrap waits for the next character: "AB" printed at (1, 40) puts A in column 40, leaves
    // the column at 41, and then puts B at (2, 1).
    if (s.text_column > kGraphicsTextColumns) {
      s.text_column = 1;
      ++s.text_row;
    }
    if (s.text_row >= 1 && s.text_row <= kGraphicsTextRows && s.text_column >= 1) {
      s.image.text[s.text_row - 1][s.text_column - 1] = {ch, static_cast<uint8_t>(s.text_colour)};
      int x0 = (s.text_column - 1) * kGraphicsCell, y0 = (s.text_row - 1) * kGraphicsCell;
      for (int y = y0; y < y0 + kGraphicsCell; ++y)
        for (int x = x0; x < x0 + kGraphicsCell; ++x) s.image.pixels[y][x] = 0;
    }
    ++s.text_column;
  }
}

void SetDrawingColour(int colour) { State().drawing_colour = colour & 3; }

void MovePen(int x, int y) {
  State().pen_x = x;
  State().pen_y = y;
}

// Bresenham's line with integers only, where `error` decides whether x, y or both step. From (0,
// 0) to (3, 1) it starts at 3 - 1 = 2 and plots (0, 0), (1, 0), (2, 1), (3, 1).
void DrawLineTo(int x, int y) {
  auto& s = State();
  int x0 = s.pen_x, y0 = s.pen_y;
  int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(x0, y0);
    if (x0 == x && y0 == y) break;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  MovePen(x, y);
}

const GraphicsImage& GraphicsScreen() { return State().image; }

int WaitGraphicsKey() {
  auto& s = State();
  if (s.presenter != nullptr) s.presenter->Show(s.image);
  Terminal& terminal = ActiveTerminal();
  while (terminal.ReadKey(0) >= 0) {
  }
  for (;;) {
    int code = terminal.ReadKey(-1);
    if (code == key::kResize) {
      // The display at a new size, blank: the picture again (a program that follows the
      // display draws its text screen again when the picture ends).
      detail::Kit().new_size_waiting = detail::Kit().follows_display;
      if (s.presenter != nullptr) s.presenter->Show(s.image);
      continue;
    }
    // A negative code other than a resize is no key, so the wait goes on.
    if (code >= 0) return code;
  }
}

}  // namespace ui
