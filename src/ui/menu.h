#pragma once
// Bar menus: items at fixed places in a window, hot characters, a selection bar.
#include <string>
#include <vector>

#include "ui/kit.h"

namespace ui {

using MenuAction = void (*)();

class Menu {
 public:
  void Begin(int top, int left, int bottom, int right, int border_type, int border_attribute,
             int text_attribute, WindowOpenCallback on_open);
  void AddItem(int row, int column, std::string text, char hot_character, int tag,
               MenuAction action, int help_category);
  // The items stand where AddItem put them, one under the other; every item can be chosen.
  void End(int first_tag, int bar_width, int text_offset, int item_attribute, int hot_attribute,
           int bar_attribute);
  // Runs until Esc (always accepted here); an item's action runs with the menu on screen, and the
  // bar then stays on that item. Closes the menu window at the end.
  void Run();
  // The tag of the highlighted item.
  int SelectedTag() const;

 private:
  struct Item {
    int row, column;
    std::string text;
    char hot_character;
    int tag;
    MenuAction action;
    int help_category;
  };
  void Draw() const;
  void DrawItem(int index, bool selected) const;
  void Select(int index);

  int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0, border_type_ = 0, border_attribute_ = 0,
      text_attribute_ = 0;
  WindowOpenCallback on_open_ = nullptr;
  std::vector<Item> items_;
  int selected_ = 0;
  int bar_width_ = 0, text_offset_ = 0, item_attribute_ = 0, hot_attribute_ = 0, bar_attribute_ = 0;
};

}  // namespace ui
