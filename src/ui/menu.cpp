// Bar menus of the text-window kit.
#include <cctype>

#include "ui/key_codes.h"
#include "ui/list_movement.h"
#include "ui/menu.h"

namespace ui {

void Menu::Begin(int top, int left, int bottom, int right, int border_type, int border_attribute,
                 int text_attribute, WindowOpenCallback on_open) {
  top_ = top;
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  border_type_ = border_type;
  border_attribute_ = border_attribute;
  text_attribute_ = text_attribute;
  on_open_ = on_open;
  items_.clear();
}

void Menu::AddItem(int row, int column, std::string text, char hot_character, int tag,
                   MenuAction action, int help_category) {
  items_.push_back({row, column, std::move(text), hot_character, tag, action, help_category});
}

void Menu::End(int first_tag, int bar_width, int text_offset, int item_attribute,
               int hot_attribute, int bar_attribute) {
  selected_ = 0;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (items_[i].tag == first_tag) selected_ = i;
  bar_width_ = bar_width;
  text_offset_ = text_offset;
  item_attribute_ = item_attribute;
  hot_attribute_ = hot_attribute;
  bar_attribute_ = bar_attribute;
}

int Menu::SelectedTag() const { return items_.empty() ? 0 : items_[selected_].tag; }

void Menu::DrawItem(int index, bool selected) const {
  const Item& item = items_[index];
  int bar_column = item.column - text_offset_;
  int attribute = selected ? bar_attribute_ : item_attribute_;
  PrintAt(item.row, bar_column, attribute, std::string(bar_width_, ' '));
  PrintAt(item.row, item.column, attribute, item.text);
  if (selected) return;
  for (size_t i = 0; i < item.text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(item.text[i])) ==
        std::toupper(static_cast<unsigned char>(item.hot_character))) {
      PrintAt(item.row, item.column + static_cast<int>(i), hot_attribute_, item.text.substr(i, 1));
      break;
    }
  }
}

void Menu::Draw() const {
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) DrawItem(i, i == selected_);
}

void Menu::Select(int index) {
  if (index == selected_) return;
  DrawItem(selected_, false);
  selected_ = index;
  DrawItem(selected_, true);
}

void Menu::Run() {
  if (items_.empty()) return;
  if (!OpenWindow(top_, left_, bottom_, right_, border_type_, border_attribute_, text_attribute_))
    return;
  if (on_open_ != nullptr) on_open_();
  Draw();
  int last = static_cast<int>(items_.size()) - 1;
  for (;;) {
    SetHelpCategory(items_[selected_].help_category);
    // The menu takes Esc whatever the screens before it left the switch at.
    int code = ReadKey();
    int chosen = -1;
    if (code == key::kEsc) break;
    Select(MoveInList(selected_, last + 1, code, ListEnds::kWrap));
    if (code == key::kEnter) chosen = selected_;
    int ch = key::CharacterOf(code);
    if (chosen < 0 && ch > ' ' && ch < 0x7F) {
      for (int i = 0; i <= last; ++i)
        if (std::toupper(ch) == std::toupper(static_cast<unsigned char>(items_[i].hot_character)))
          chosen = i;
    }
    if (chosen < 0) continue;
    Select(chosen);
    // A screen started by its hot character shows the help of the item it was started from.
    SetHelpCategory(items_[selected_].help_category);
    if (items_[chosen].action != nullptr) items_[chosen].action();
    SetHelpCategory(items_[selected_].help_category);
    Draw();
  }
  CloseWindow();
}

}  // namespace ui
