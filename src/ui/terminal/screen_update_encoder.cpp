#include "ui/terminal/screen_update_encoder.h"

#include <algorithm>

#include "ui/codepage437.h"

namespace ui {

namespace {

// ANSI colour numbers of the PC colours 0 to 7 (PC blue = 1 is ANSI blue = 4).
constexpr int8_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

int Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

// A cursor step of n cells: "CSI C" for one, "CSI n C" for more.
std::string Step(int n, char final) {
  std::string step = "\x1b[";
  if (n != 1) step += std::to_string(n);
  step.push_back(final);
  return step;
}

std::string Horizontal(int from, int to) {
  if (to == from) return "";
  if (to > from) return Step(to - from, 'C');
  if (to == 0) return "\r";
  if (from - to == 1) return "\b";
  std::string back = Step(from - to, 'D');
  std::string again = "\r" + Step(to, 'C');
  return again.size() < back.size() ? again : back;
}

}  // namespace

void ScreenUpdateEncoder::SetPlace(int origin_row, int origin_column, ScreenSize display) {
  if (origin_row != origin_row_ || origin_column != origin_column_ || !(display == display_))
    known_ = false;
  origin_row_ = origin_row;
  origin_column_ = origin_column;
  display_ = display;
}

void ScreenUpdateEncoder::Release(std::string& out) {
  if (known_ && pen_known_ && !(pen_ == Pen{})) out += "\x1b[m";
  known_ = false;
  pen_known_ = false;
  place_known_ = false;
}

ScreenUpdateEncoder::Pen ScreenUpdateEncoder::PenFor(uint8_t pc) const {
  const int fg = pc & 0x0F, bg = (pc >> 4) & 0x07;
  Pen pen;
  pen.blink = (pc & 0x80) != 0;
  switch (depth_) {
    case ColourDepth::kSixteen:
      pen.foreground = static_cast<int8_t>((fg & 8 ? 90 : 30) + kAnsi[fg & 7]);
      pen.background = static_cast<int8_t>(40 + kAnsi[bg]);
      break;
    case ColourDepth::kEight:
      pen.foreground = static_cast<int8_t>(30 + kAnsi[fg & 7]);
      pen.background = static_cast<int8_t>(40 + kAnsi[bg]);
      pen.bold = (fg & 8) != 0;
      break;
    case ColourDepth::kNone:
      pen.reverse = bg > 1;
      pen.dim = fg == 8;
      pen.bold = fg != 8 && (fg & 8) != 0;
      break;
  }
  return pen;
}

void ScreenUpdateEncoder::SetPen(const Pen& pen, std::string& out) {
  if (pen_known_ && pen == pen_) return;
  std::string parameters;
  auto add = [&](int parameter) {
    if (!parameters.empty()) parameters.push_back(';');
    parameters += std::to_string(parameter);
  };
  // A mode that is on and not wanted can only go with a reset of everything.
  const bool reset = !pen_known_ || (pen_.bold && !pen.bold) || (pen_.dim && !pen.dim) ||
                     (pen_.blink && !pen.blink) || (pen_.reverse && !pen.reverse) ||
                     (pen_.foreground >= 0 && pen.foreground < 0) ||
                     (pen_.background >= 0 && pen.background < 0);
  const Pen from = reset ? Pen{} : pen_;
  if (reset) add(0);
  if (pen.bold && !from.bold) add(1);
  if (pen.dim && !from.dim) add(2);
  if (pen.blink && !from.blink) add(5);
  if (pen.reverse && !from.reverse) add(7);
  if (pen.foreground >= 0 && pen.foreground != from.foreground) add(pen.foreground);
  if (pen.background >= 0 && pen.background != from.background) add(pen.background);
  // "CSI 0 m" and "CSI m" are the same reset.
  if (parameters == "0") parameters.clear();
  out += "\x1b[" + parameters + "m";
  pen_ = pen;
  pen_known_ = true;
}

void ScreenUpdateEncoder::MoveTo(int row, int column, std::string& out) {
  if (place_known_ && row == row_ && column == column_) return;
  const int display_row = origin_row_ + row + 1, display_column = origin_column_ + column + 1;
  std::string best = "\x1b[";
  if (display_row != 1 || display_column != 1) best += std::to_string(display_row);
  if (display_column != 1) best += ";" + std::to_string(display_column);
  best += "H";
  if (place_known_) {
    std::string relative;
    if (row > row_) relative = Step(row - row_, 'B');
    if (row < row_) relative = Step(row_ - row, 'A');
    relative += Horizontal(origin_column_ + column_, origin_column_ + column);
    if (relative.size() < best.size()) best = relative;
  }
  out += best;
  row_ = row;
  column_ = column;
  place_known_ = true;
}

int ScreenUpdateEncoder::RewriteCost(const ScreenImage& wanted, int row, int from, int to) const {
  int cost = 0;
  for (int c = from; c < to; ++c) {
    const Cell& cell = wanted.cells[row][c];
    if (!(PenFor(cell.attribute) == pen_)) return -1;
    cost += Utf8Length(Cp437ToUnicode(cell.character));
  }
  return cost;
}

void ScreenUpdateEncoder::WriteCell(const Cell& cell, int row, int column, std::string& out) {
  SetPen(PenFor(cell.attribute), out);
  AppendUtf8(out, Cp437ToUnicode(cell.character));
  shown_.cells[row][column] = cell;
  // A character in the display's last column leaves the cursor waiting to wrap, a place
  // terminals do not agree on.
  if (origin_column_ + column + 1 >= display_.columns) {
    place_known_ = false;
  } else {
    column_ = column + 1;
  }
}

void ScreenUpdateEncoder::Encode(const ScreenImage& wanted, std::string& out) {
  // A screen of another size is drawn anew.
  if (!(shown_.size() == wanted.size())) {
    shown_ = ScreenImage(wanted.size());
    known_ = false;
  }
  const bool full = !known_;
  if (full) {
    pen_known_ = false;
    SetPen(Pen{}, out);
    out += "\x1b[H\x1b[2J";
    row_ = column_ = 0;
    place_known_ = origin_row_ == 0 && origin_column_ == 0;
    if (!place_known_) MoveTo(0, 0, out);
  }
  const int rows = std::min(wanted.rows(), display_.rows - origin_row_);
  const int columns = std::min(wanted.columns(), display_.columns - origin_column_);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Cell& cell = wanted.cells[r][c];
      if (!full && shown_.cells[r][c] == cell) continue;
      // On the same row a few unchanged cells in the pen in force are cheaper written again
      // than stepped over.
      if (place_known_ && row_ == r && column_ < c) {
        const int rewrite = RewriteCost(wanted, r, column_, c);
        if (rewrite >= 0 && rewrite < static_cast<int>(Step(c - column_, 'C').size())) {
          for (int k = column_; k < c; ++k) WriteCell(wanted.cells[r][k], r, k, out);
        }
      }
      MoveTo(r, c, out);
      WriteCell(cell, r, c, out);
    }
  }
  known_ = true;
  if (wanted.cursor_visible) MoveTo(wanted.cursor_row, wanted.cursor_column, out);
}

}  // namespace ui
