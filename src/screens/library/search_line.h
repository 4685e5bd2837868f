#pragma once
// The browser's search line as a shell's line editor: the text and the cursor in it, the keys
// that move and cut (Left, Right, Ctrl-A, Ctrl-E, Ctrl-W, Ctrl-U, Ctrl-K, Backspace, Del), and a
// history of the searches left behind, walked with Ctrl-P and Ctrl-N (the browser gives Up and
// Down too when the bar is on the first sound).
#include <string>
#include <vector>

class SearchLine {
 public:
  // The earlier searches kept: enough for a session, few enough to walk.
  static constexpr size_t kHistoryLength = 100;

  const std::string& text() const { return text_; }
  size_t cursor() const { return cursor_; }
  // The whole line, the cursor at its end (a search set by a key: F5, Esc, the sort key).
  void Set(std::string text);
  // An editing key: true when it was one (the text or the cursor may have stayed, as Left at the
  // start does); false for any other key. A printable key types at the cursor.
  bool Edit(int key_code);
  // Keeps the line in the history, when it differs from the last one kept (the browser calls
  // this when the user leaves a search: moving the bar, acting on a sound).
  void Remember();
  // The earlier (Ctrl-P) or later (Ctrl-N) search of the history; false at its end. Coming back
  // past the newest gives the line that was being typed.
  bool Older();
  bool Newer();
  // True while an earlier search of the history is on the line.
  bool walking() const { return walk_ < history_.size(); }

 private:
  std::string text_;
  size_t cursor_ = 0;
  std::vector<std::string> history_;
  // Where Older and Newer stand in the history: history_.size() for the line being typed.
  size_t walk_ = 0;
  std::string typed_;  // the line being typed, while the history is walked
};
