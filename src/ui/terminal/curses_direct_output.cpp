// Screen updates of the curses terminal written straight to the display by the
// ScreenUpdateEncoder: one write per update, the pen left as the last cell needs it.
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <langinfo.h>

#include <cstring>
#include <string>

#include "ui/terminal/curses_terminal.h"
#include "ui/terminal/terminal_signals.h"

namespace ui {

namespace {

std::string Expanded(const char* name, int first, int second = 0) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  const char* done = tparm(value, first, second);
  return done != nullptr ? done : "";
}

// The sequences the encoder writes are the terminal's own: cursor addressing, colours and a
// last column that does not scroll the display when written.
bool SpeaksEcma48(bool colours, bool sixteen) {
  if (Expanded("cup", 4, 9) != "\x1b[5;10H") return false;
  if (tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0)
    return false;
  if (colours && (Expanded("setaf", 1) != "\x1b[31m" || Expanded("setab", 1) != "\x1b[41m"))
    return false;
  if (sixteen && Expanded("setaf", 9) != "\x1b[91m") return false;
  return true;
}

}  // namespace

void CursesTerminal::SetUpDirectOutput() {
  const char* codeset = nl_langinfo(CODESET);
  // Without UTF-8 the box and block characters have no glyph: the terminal's own line drawing.
  line_drawing_ = codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0;
  if (line_drawing_) return;
  const bool colours = colour_mode_ != ColourMode::kNone;
  if (!SpeaksEcma48(colours, colour_mode_ == ColourMode::kSixteen)) return;
  const ColourDepth depth = colour_mode_ == ColourMode::kSixteen ? ColourDepth::kSixteen
                            : colour_mode_ == ColourMode::kEight ? ColourDepth::kEight
                                                                 : ColourDepth::kNone;
  encoder_ = std::make_unique<ScreenUpdateEncoder>(depth);
  // The first refresh of curses clears the display; done now, no key wait of curses does it
  // over a direct update later.
  refresh();
}

void CursesTerminal::HandOverToCurses() {
  if (encoder_ == nullptr) return;
  std::string out;
  encoder_->Release(out);
  if (!out.empty()) WriteRaw(out);
  have_shown_ = false;
}

void CursesTerminal::PresentDirect(const ScreenImage& screen) {
  encoder_->SetPlace(origin_row_, origin_column_, {LINES, COLS});
  if (!have_shown_) encoder_->Forget();
  // Hidden before the cells are drawn, shown after: no cursor runs across the update.
  if (!screen.cursor_visible) curs_set(0);
  std::string out;
  encoder_->Encode(screen, out);
  const bool block = screen.cursor_shape == CursorShape::kBlock;
  const std::string style = Expanded("Ss", block ? 2 : 4);
  if (screen.cursor_visible && !style.empty() && block != shown_block_) {
    // The user's own cursor until the first change; then a steady block or underline.
    out += style;
    cursor_style_set_ = true;
    NoteCursorShapeChanged(true);
  }
  if (!out.empty()) WriteRaw(out);
  if (screen.cursor_visible) {
    curs_set(style.empty() && block ? 2 : 1);
    shown_block_ = block;
  }
  shown_ = screen;
  have_shown_ = true;
}

}  // namespace ui
