#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/terminal/curses_terminal.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/codepage437.h"
#include "ui/terminal/terminal_signals.h"

namespace ui {

namespace {

// PC colour numbers (blue = 1, red = 4) to curses colour numbers (red = 1, blue = 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal's line-drawing character (curses' alternate character set) for a box, block,
// arrow or sign character of the PC set; 0 for any other. Double lines become single ones.
chtype LineDrawing(unsigned char pc) {
  switch (pc) {
    case 0xB3: case 0xBA: return ACS_VLINE;
    case 0xC4: case 0xCD: return ACS_HLINE;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return ACS_ULCORNER;
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return ACS_URCORNER;
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return ACS_LLCORNER;
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return ACS_LRCORNER;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return ACS_LTEE;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return ACS_RTEE;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return ACS_TTEE;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return ACS_BTEE;
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return ACS_PLUS;
    case 0xB0: case 0xB1: case 0xB2: return ACS_CKBOARD;
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return ACS_BLOCK;
    case 0xFE: case 0xF9: case 0xFA: case 0x07: return ACS_BULLET;
    case 0x03: case 0x04: return ACS_DIAMOND;  // the browser's heart of a favourite
    case 0xF8: return ACS_DEGREE;
    case 0xF1: return ACS_PLMINUS;
    case 0x18: case 0x1E: return ACS_UARROW;
    case 0x19: case 0x1F: return ACS_DARROW;
    case 0x1A: case 0x10: return ACS_RARROW;
    case 0x1B: case 0x11: return ACS_LARROW;
    default: return 0;
  }
}

}  // namespace

std::vector<std::string> WrappedLines(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width < 1) return lines;
  const size_t most = static_cast<size_t>(width);
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > most) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // A word longer than the line is cut into pieces of its width.
    while (line.size() > most) {
      lines.push_back(line.substr(0, most));
      line.erase(0, most);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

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
  // Light grey on black: the plain pair of an eight-colour terminal is black on black.
  short pair = 0;
  const int attributes = AttributeFor(0x07, pair);
  attr_set(static_cast<attr_t>(attributes), pair, nullptr);
  char size[96], need[96];
  std::snprintf(size, sizeof size, "This terminal is %d x %d.", COLS, LINES);
  std::snprintf(need, sizeof need, "Tulvex needs at least %d x %d: please enlarge it.",
                kScreenColumns, kScreenRows);
  const std::string leave = "Esc or Ctrl-C leaves.";
  // Each sentence on lines of its own, broken at blanks on a narrow display; run together when
  // that is too many lines.
  std::vector<std::string> lines;
  for (const std::string& sentence : {std::string(size), std::string(need), leave})
    for (std::string& line : WrappedLines(sentence, COLS)) lines.push_back(std::move(line));
  if (static_cast<int>(lines.size()) > LINES)
    lines = WrappedLines(std::string(size) + " " + need + " " + leave, COLS);
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row)
    mvaddnstr(row, 0, lines[static_cast<size_t>(row)].c_str(), COLS);
  attr_set(A_NORMAL, 0, nullptr);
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
      if (line_drawing_) {
        if (chtype line = LineDrawing(cell.character); line != 0) {
          mvaddch(r + origin_row_, c + origin_column_,
                  line | static_cast<chtype>(attributes) | COLOR_PAIR(pair));
          continue;
        }
      }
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
