#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/terminal/curses_terminal.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>

#include "ui/codepage437.h"
#include "ui/terminal/terminal_signals.h"

namespace ui {

namespace {

// PC colour numbers (blue = 1, red = 4) to curses colour numbers (red = 1, blue = 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

void CursesTerminal::SetUpColours() {
  if (!has_colors()) return;
  start_color();
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    colour_mode_ = ColourMode::kSixteen;
    use_default_colors();  // resets to the plain state are then one short sequence
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(static_cast<short>(1 + bg * 16 + fg),
                  static_cast<short>(kCursesColour[fg & 7] + (fg & 8)), kCursesColour[bg]);
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colour_mode_ = ColourMode::kEight;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (bg * 8 + fg > 0 && bg * 8 + fg < COLOR_PAIRS)
          init_pair(static_cast<short>(bg * 8 + fg), kCursesColour[fg], kCursesColour[bg]);
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  }
}

int CursesTerminal::AttributeFor(uint8_t pc, short& pair) const {
  int fg = pc & 0x0F, bg = (pc >> 4) & 0x07;
  int attributes = (pc & 0x80) ? A_BLINK : 0;
  switch (colour_mode_) {
    case ColourMode::kSixteen:
      pair = static_cast<short>(1 + bg * 16 + fg);
      break;
    case ColourMode::kEight:
      pair = static_cast<short>(bg * 8 + (fg & 7));
      if (pair >= COLOR_PAIRS) pair = 0;
      if (fg & 8) attributes |= A_BOLD;
      break;
    case ColourMode::kNone:
      // Without colours: light backgrounds become reverse, bright text bold, dark grey dim.
      pair = 0;
      if (bg > 1) attributes |= A_REVERSE;
      if (fg == 8) attributes |= A_DIM;
      else if (fg & 8) attributes |= A_BOLD;
      break;
  }
  return attributes;
}

// Whatever the size of the screen shown, the display must hold the standard one.
bool CursesTerminal::LargeEnough() const { return LINES >= kScreenRows && COLS >= kScreenColumns; }

void CursesTerminal::ShowSizeNotice() {
  HandOverToCurses();
  erase();
  clearok(stdscr, TRUE);
  char line[160];
  std::snprintf(line, sizeof line, "This terminal is %d x %d.", COLS, LINES);
  mvaddnstr(0, 0, line, COLS);
  std::snprintf(line, sizeof line, "Tulvex needs at least %d x %d: please enlarge it.",
                kScreenColumns, kScreenRows);
  mvaddnstr(1, 0, line, COLS);
  curs_set(0);
  refresh();
}

void CursesTerminal::Present(const ScreenImage& screen) {
  wanted_ = screen;
  if (text_held_) return;
  if (!too_small_ && PlaceScreen()) {
    // The screen moved on the display: all of it drawn again where it now stands.
    HandOverToCurses();
    erase();
    clearok(stdscr, TRUE);
    if (encoder_ != nullptr) refresh();
    have_shown_ = false;
  }
  if (too_small_) {
    ShowSizeNotice();
    return;
  }
  if (encoder_ != nullptr) {
    PresentDirect(screen);
    return;
  }
  const bool same_size = have_shown_ && shown_.size() == screen.size();
  const int rows = std::min(screen.rows(), LINES - origin_row_);
  const int columns = std::min(screen.columns(), COLS - origin_column_);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Cell& cell = screen.cells[r][c];
      if (same_size && shown_.cells[r][c] == cell) continue;
      short pair = 0;
      int attributes = AttributeFor(cell.attribute, pair);
      wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
      cchar_t wide;
      setcchar(&wide, glyph, static_cast<attr_t>(attributes), pair, nullptr);
      mvadd_wch(r + origin_row_, c + origin_column_, &wide);
    }
  }
  shown_ = screen;
  have_shown_ = true;
  if (screen.cursor_visible) {
    // The block cursor (insert mode in forms) where terminfo can set the shape, else the
    // "very visible" cursor.
    bool block = screen.cursor_shape == CursorShape::kBlock;
    char* style = tigetstr(const_cast<char*>("Ss"));
    if (style != nullptr && style != reinterpret_cast<char*>(-1)) {
      curs_set(1);
      // The user's own cursor until the first change; then a steady block or underline.
      if (block != shown_block_) {
        putp(tparm(style, block ? 2 : 4));
        std::fflush(stdout);
        cursor_style_set_ = true;
        NoteCursorShapeChanged(true);
      }
    } else {
      curs_set(block ? 2 : 1);
    }
    shown_block_ = block;
  } else {
    curs_set(0);
  }
  // A hidden cursor need not be placed, which saves a move after every update.
  leaveok(stdscr, screen.cursor_visible ? FALSE : TRUE);
  if (screen.cursor_visible) move(screen.cursor_row + origin_row_, screen.cursor_column + origin_column_);
  refresh();
}

void CursesTerminal::DrawGlyph(int row, int column, char32_t glyph, uint8_t pc_attribute) {
  short pair = 0;
  int attributes = AttributeFor(pc_attribute, pair);
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t wide;
  setcchar(&wide, text, static_cast<attr_t>(attributes), pair, nullptr);
  mvadd_wch(row + origin_row_, column + origin_column_, &wide);
}

void CursesTerminal::ClearDisplay() {
  HandOverToCurses();
  erase();
  clearok(stdscr, TRUE);
}

void CursesTerminal::Flush() {
  curs_set(0);
  refresh();
}

}  // namespace ui
