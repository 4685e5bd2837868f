// Screen model, windows and output of the text-window kit.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "ui/attributes.h"
#include "system/clock.h"

#include "ui/kit.h"
#include "ui/kit_state.h"
#include "system/text_fields.h"

namespace ui::detail {

KitState& Kit() {
  static KitState state;
  return state;
}

Window& Active() {
  static Window whole{0, 0, kScreenRows - 1, kScreenColumns - 1, kBorderNone, kAttrPlainText,
                      kAttrPlainText, 0, 0, {}};
  auto& kit = Kit();
  whole.bottom = kit.screen.rows() - 1;
  whole.right = kit.screen.columns() - 1;
  return kit.windows.empty() ? whole : kit.windows.back();
}

int InsideTop(const Window& w) { return w.border_type == kBorderNone ? w.top : w.top + 1; }
int InsideLeft(const Window& w) { return w.border_type == kBorderNone ? w.left : w.left + 1; }
int InsideBottom(const Window& w) { return w.border_type == kBorderNone ? w.bottom : w.bottom - 1; }
int InsideRight(const Window& w) { return w.border_type == kBorderNone ? w.right : w.right - 1; }

void PutCell(int row, int column, unsigned char character, int attribute) {
  auto& kit = Kit();
  if (row < 0 || row >= kit.screen.rows() || column < 0 || column >= kit.screen.columns()) return;
  auto& cell = Kit().screen.cells[row][column];
  cell.character = character;
  cell.attribute = static_cast<uint8_t>(attribute);
}

void SyncCursor() {
  auto& kit = Kit();
  const Window& w = Active();
  kit.screen.cursor_row = InsideTop(w) + w.cursor_row;
  kit.screen.cursor_column = InsideLeft(w) + w.cursor_column;
}

void TakeDisplaySize() {
  auto& kit = Kit();
  const ScreenSize display = kit.terminal->DisplaySize();
  const ScreenSize size{std::max(display.rows, kScreenRows), std::max(display.columns, kScreenColumns)};
  kit.windows.clear();
  kit.screen = ScreenImage(size);
  kit.dirty = true;
}

void MarkChanged() {
  auto& kit = Kit();
  kit.dirty = true;
  // Long operations (a transfer, printing) print progress without waiting for keys; show it
  // at a rate the eye can follow without sending every intermediate state.
  constexpr int64_t kFrameMicroseconds = 16'000;
  if (kit.terminal != nullptr &&
      sys::CurrentClock().NowMicroseconds() - kit.last_present_us >= kFrameMicroseconds)
    Refresh();
}

}  // namespace ui::detail

namespace ui {

using namespace detail;

namespace {

struct BorderCharacters {
  unsigned char top_left, top, top_right, side, bottom_left, bottom, bottom_right;
};

// Code page 437 line drawing for border types 0 to 4.
constexpr BorderCharacters kBorders[] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xC4, 0xD9},  // single lines
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xCD, 0xBC},  // double lines
    {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xC4, 0xBD},  // double sides, single top and bottom
    {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xCD, 0xBE},  // single sides, double top and bottom
    {0xDC, 0xDC, 0xDC, 0xDB, 0xDF, 0xDF, 0xDF},  // half blocks
};

void DrawBorder(const Window& w) {
  if (w.border_type < 0 || w.border_type > 4) return;
  const auto& b = kBorders[w.border_type];
  int a = w.border_attribute;
  PutCell(w.top, w.left, b.top_left, a);
  PutCell(w.top, w.right, b.top_right, a);
  PutCell(w.bottom, w.left, b.bottom_left, a);
  PutCell(w.bottom, w.right, b.bottom_right, a);
  for (int c = w.left + 1; c < w.right; ++c) {
    PutCell(w.top, c, b.top, a);
    PutCell(w.bottom, c, b.bottom, a);
  }
  for (int r = w.top + 1; r < w.bottom; ++r) {
    PutCell(r, w.left, b.side, a);
    PutCell(r, w.right, b.side, a);
  }
}

void FillInside(const Window& w, int attribute) {
  for (int r = InsideTop(w); r <= InsideBottom(w); ++r)
    for (int c = InsideLeft(w); c <= InsideRight(w); ++c) PutCell(r, c, ' ', attribute);
}

void ScrollUp(const Window& w) {
  auto& cells = Kit().screen.cells;
  for (int r = InsideTop(w); r < InsideBottom(w); ++r)
    for (int c = InsideLeft(w); c <= InsideRight(w); ++c) cells[r][c] = cells[r + 1][c];
  for (int c = InsideLeft(w); c <= InsideRight(w); ++c)
    PutCell(InsideBottom(w), c, ' ', w.text_attribute);
}

void NewLine(Window& w) {
  w.cursor_column = 0;
  if (InsideTop(w) + w.cursor_row + 1 > InsideBottom(w)) {
    ScrollUp(w);
  } else {
    ++w.cursor_row;
  }
}

void PutAtCursor(Window& w, unsigned char character) {
  if (InsideLeft(w) + w.cursor_column > InsideRight(w)) NewLine(w);
  PutCell(InsideTop(w) + w.cursor_row, InsideLeft(w) + w.cursor_column, character,
          w.text_attribute);
  ++w.cursor_column;
}

}  // namespace

void InitialiseVideo(Terminal& terminal) {
  auto& kit = Kit();
  kit = KitState{};
  kit.terminal = &terminal;
}

void FollowDisplaySize() {
  auto& kit = Kit();
  kit.follows_display = true;
  kit.terminal->ReportSizeChanges();
  TakeDisplaySize();
}

int ScreenRows() { return Kit().screen.rows(); }
int ScreenColumns() { return Kit().screen.columns(); }

Terminal& ActiveTerminal() { return *Kit().terminal; }
const ScreenImage& CurrentScreen() { return Kit().screen; }
ScreenImage& MutableScreen() {
  Kit().dirty = true;
  return Kit().screen;
}

std::unique_ptr<SavedScreen> SaveScreen() {
  auto saved = std::unique_ptr<SavedScreen>(new (std::nothrow) SavedScreen);
  if (saved) saved->image = Kit().screen;
  return saved;
}

void RestoreScreen(std::unique_ptr<SavedScreen> saved) {
  if (!saved) return;
  auto& kit = Kit();
  kit.screen = saved->image;
  // The active window's cursor follows the restored one.
  if (!kit.windows.empty()) {
    Window& w = kit.windows.back();
    w.cursor_row = kit.screen.cursor_row - InsideTop(w);
    w.cursor_column = kit.screen.cursor_column - InsideLeft(w);
  }
  MarkChanged();
}

void HideCursor() {
  Kit().screen.cursor_visible = false;
  MarkChanged();
}

void ShowCursor() {
  Kit().screen.cursor_visible = true;
  MarkChanged();
}

void Refresh() {
  auto& kit = Kit();
  if (kit.terminal == nullptr) return;
  kit.terminal->Present(kit.screen);
  kit.dirty = false;
  kit.last_present_us = sys::CurrentClock().NowMicroseconds();
}

void RedrawDisplay() {
  Refresh();
  if (Kit().terminal != nullptr) Kit().terminal->RedrawDisplay();
}

int OpenWindow(int top, int left, int bottom, int right, int border_type, int border_attribute,
               int text_attribute) {
  if (top < 0 || left < 0 || bottom >= ScreenRows() || right >= ScreenColumns() || top > bottom ||
      left > right || border_type < 0 || border_type > kBorderNone)
    return 0;
  if (border_type != kBorderNone && (bottom - top < 2 || right - left < 2)) return 0;
  auto& kit = Kit();
  Window w{top, left, bottom, right, border_type, border_attribute, text_attribute, 0, 0,
           kit.screen};
  kit.windows.push_back(w);
  DrawBorder(kit.windows.back());
  FillInside(kit.windows.back(), text_attribute);
  SyncCursor();
  MarkChanged();
  return 1;
}

void CloseWindow() {
  auto& kit = Kit();
  if (kit.windows.empty()) return;
  bool visible = kit.screen.cursor_visible;
  kit.screen = kit.windows.back().under;
  kit.screen.cursor_visible = visible;
  kit.windows.pop_back();
  SyncCursor();
  MarkChanged();
}

void CloseAllWindows() {
  while (!Kit().windows.empty()) CloseWindow();
}

int WindowCount() { return static_cast<int>(Kit().windows.size()); }

void TitleWindow(std::string_view text, int position, int attribute) {
  Window& w = Active();
  DrawBorder(w);
  int width = w.right - w.left + 1;
  int length = static_cast<int>(text.size());
  int start = w.left + 1;
  if (position == kTitleCentre) start = w.left + (width - length) / 2;
  if (position == kTitleRight) start = w.right - length;
  if (start < w.left) start = w.left;
  for (int i = 0; i < length && start + i <= w.right; ++i)
    PutCell(w.top, start + i, static_cast<unsigned char>(text[i]), attribute);
  MarkChanged();
}

void PrintOnBorder(std::string_view text, int side, int column, int attribute) {
  Window& w = Active();
  int row = side == kBorderBottom ? w.bottom : w.top;
  for (int i = 0; i < static_cast<int>(text.size()) && w.left + column + i <= w.right; ++i)
    PutCell(row, w.left + column + i, static_cast<unsigned char>(text[i]), attribute);
  MarkChanged();
}

void ShadowWindow(int attribute) {
  Window& w = Active();
  auto& cells = Kit().screen.cells;
  auto shade = [&](int r, int c) {
    if (r >= 0 && r < cells.rows() && c >= 0 && c < cells.columns())
      cells[r][c].attribute = static_cast<uint8_t>(attribute);
  };
  for (int c = w.left + 2; c <= w.right + 2; ++c) shade(w.bottom + 1, c);
  for (int r = w.top + 1; r <= w.bottom; ++r) {
    shade(r, w.right + 1);
    shade(r, w.right + 2);
  }
  MarkChanged();
}

void SetTextAttribute(int attribute) { Active().text_attribute = attribute; }
int TextAttribute() { return Active().text_attribute; }

void ClearWindow(int attribute) {
  Window& w = Active();
  FillInside(w, attribute);
  w.cursor_row = w.cursor_column = 0;
  SyncCursor();
  MarkChanged();
}

void ClearToEndOfLine() {
  Window& w = Active();
  int row = InsideTop(w) + w.cursor_row;
  for (int c = InsideLeft(w) + w.cursor_column; c <= InsideRight(w); ++c)
    PutCell(row, c, ' ', w.text_attribute);
  MarkChanged();
}

int WindowRows() {
  const Window& w = Active();
  return InsideBottom(w) - InsideTop(w) + 1;
}
int WindowColumns() {
  const Window& w = Active();
  return InsideRight(w) - InsideLeft(w) + 1;
}
int WindowScreenRow() { return InsideTop(Active()); }
int WindowScreenColumn() { return InsideLeft(Active()); }

void MoveCursor(int row, int column) {
  Window& w = Active();
  if (row < 0) row = 0;
  if (column < 0) column = 0;
  if (row >= WindowRows()) row = WindowRows() - 1;
  if (column >= WindowColumns()) column = WindowColumns() - 1;
  w.cursor_row = row;
  w.cursor_column = column;
  SyncCursor();
  MarkChanged();
}

int CursorRow() { return Active().cursor_row; }
int CursorColumn() { return Active().cursor_column; }

void PrintAt(int row, int column, int attribute, std::string_view text) {
  const Window& w = Active();
  if (row < 0 || row >= WindowRows() || column < 0) return;
  int screen_row = InsideTop(w) + row;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    int c = InsideLeft(w) + column + i;
    if (c > InsideRight(w)) break;
    PutCell(screen_row, c, static_cast<unsigned char>(text[i]), attribute);
  }
  MarkChanged();
}

void PrintCentred(int row, int attribute, std::string_view text) {
  int column = (WindowColumns() - static_cast<int>(text.size())) / 2;
  PrintAt(row, column < 0 ? 0 : column, attribute, text);
}

void PrintAtCursor(std::string_view text) {
  Window& w = Active();
  for (char ch : text) {
    if (ch == '\a') {
      Beep();
    } else if (ch == '\n') {
      NewLine(w);
    } else {
      PutAtCursor(w, static_cast<unsigned char>(ch));
    }
  }
  if (w.cursor_column >= WindowColumns()) {
    // The cursor stays on the last column until the next character needs the new line.
    SyncCursor();
    Kit().screen.cursor_column = InsideRight(w);
  } else {
    SyncCursor();
  }
  MarkChanged();
}

void PrintFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = sys::FormattedText(format, args);
  va_end(args);
  PrintAtCursor(text.c_str());
}

void PrintCount(const char* text, int count) {
  Window& w = Active();
  std::string cells(static_cast<size_t>(count > 0 ? count : 0), ' ');
  sys::PadWithBlanks(cells.data(), text, count);
  for (char ch : cells) PutAtCursor(w, static_cast<unsigned char>(ch));
  SyncCursor();
  MarkChanged();
}

void Beep() {
  auto& kit = Kit();
  if (kit.terminal != nullptr) kit.terminal->Beep();
}

void AllowEscape(bool allowed) { Kit().escape_allowed = allowed; }
bool EscapeAllowed() { return Kit().escape_allowed; }

void SetHelpHandler(HelpHandler handler, int hot_key) {
  Kit().help_handler = handler;
  Kit().help_key = hot_key;
}
void SetHelpCategory(int category) { Kit().help_category = category; }
int HelpCategory() { return Kit().help_category; }

}  // namespace ui
