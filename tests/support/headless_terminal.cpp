/*
 * Plays a key script to the program and records what it presents. Present stores the latest
 * screen, and ReadKey copies that into the frames before it hands over a scripted key, so drawing
 * not yet presented is missing from the frame.
 */
#include "support/headless_terminal.h"

#include "ui/key_codes.h"

namespace ui {

void HeadlessTerminal::Press(int code) { keys_.push_back(code); }

void HeadlessTerminal::Press(std::initializer_list<int> codes) {
  for (int code : codes) keys_.push_back(code);
}

void HeadlessTerminal::Type(std::string_view text) {
  for (char ch : text) keys_.push_back(key::ForCharacter(static_cast<unsigned char>(ch)));
}

void HeadlessTerminal::PressResize(ScreenSize size) {
  // Both queues must stay paired: ReadKey takes one size for each kResize it meets.
  keys_.push_back(key::kResize);
  sizes_.push_back(size);
}

void HeadlessTerminal::TypeAhead(int code) { typed_ahead_.push_back(code); }

void HeadlessTerminal::Present(const ScreenImage& screen) {
  last_ = screen;
  ++presents_;
}

int HeadlessTerminal::ReadKey(int timeout_ms) {
  if (!typed_ahead_.empty()) {
    int code = typed_ahead_.front();
    typed_ahead_.pop_front();
    return code;
  }
  if (timeout_ms == 0) return -1;
  for (;;) {
    if (keys_.empty()) throw KeysExhausted();
    frames_.push_back(last_);
    int code = keys_.front();
    keys_.pop_front();
    if (code != key::kResize) return code;
    display_ = sizes_.front();
    sizes_.pop_front();
    // Without size reports the loop goes on, so a resize followed by Enter records two frames but
    // returns only Enter.
    if (reports_size_changes_) return code;
  }
}

void HeadlessTerminal::Shutdown(std::string_view farewell) {
  shut_down_ = true;
  farewell_ = std::string(farewell);
}

std::string RowText(const ScreenImage& screen, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c < screen.columns(); ++c)
    text.push_back(static_cast<char>(screen.cells[row][c].character));
  return text;
}

}  // namespace ui
