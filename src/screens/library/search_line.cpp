#include "screens/library/search_line.h"

#include "ui/key_codes.h"

namespace {

bool IsBlank(char ch) { return ch == ' '; }

}  // namespace

void SearchLine::Set(std::string text) {
  text_ = std::move(text);
  cursor_ = text_.size();
  walk_ = history_.size();
}

bool SearchLine::Edit(int key_code) {
  const bool typing = key::IsPrintable(key_code) && key_code != key::kTab;
  if (typing) {
    text_.insert(cursor_, 1, static_cast<char>(key::CharacterOf(key_code)));
    ++cursor_;
  } else if (key_code == key::kLeft) {
    if (cursor_ > 0) --cursor_;
  } else if (key_code == key::kRight) {
    if (cursor_ < text_.size()) ++cursor_;
  } else if (key_code == key::kCtrlA) {
    cursor_ = 0;
  } else if (key_code == key::kCtrlE) {
    cursor_ = text_.size();
  } else if (key_code == key::kBackspace || key_code == key::kCtrlBackspace) {
    if (cursor_ > 0) text_.erase(--cursor_, 1);
  } else if (key_code == key::kDel) {
    if (cursor_ < text_.size()) text_.erase(cursor_, 1);
  } else if (key_code == key::kCtrlW) {
    // As a shell's: the blanks before the cursor, then the word before them.
    size_t start = cursor_;
    while (start > 0 && IsBlank(text_[start - 1])) --start;
    while (start > 0 && !IsBlank(text_[start - 1])) --start;
    text_.erase(start, cursor_ - start);
    cursor_ = start;
  } else if (key_code == key::kCtrlU) {
    text_.erase(0, cursor_);
    cursor_ = 0;
  } else if (key_code == key::kCtrlK) {
    text_.erase(cursor_);
  } else {
    return false;
  }
  walk_ = history_.size();
  return true;
}

void SearchLine::Remember() {
  if (text_.empty() || (!history_.empty() && history_.back() == text_)) return;
  history_.push_back(text_);
  if (history_.size() > kHistoryLength) history_.erase(history_.begin());
  walk_ = history_.size();
}

bool SearchLine::Older() {
  if (walk_ == 0) return false;
  if (walk_ == history_.size()) typed_ = text_;
  text_ = history_[--walk_];
  cursor_ = text_.size();
  return true;
}

bool SearchLine::Newer() {
  if (walk_ >= history_.size()) return false;
  ++walk_;
  text_ = walk_ == history_.size() ? typed_ : history_[walk_];
  cursor_ = text_.size();
  return true;
}
