#pragma once
// The help window: the page of the current help category, its page indicator, its cross
// references, or the text saying why there is no help to show.
#include <array>
#include <memory>

#include "ui/help_file.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace ui {

struct HelpDefinition {
  std::array<char, 256> file_name{};  // NUL-terminated
  int window_attribute = kAttrTitle;  // border, inside, title and page indicator
  int text_attribute = kAttrEntry;
  // kAttrNone: the window attribute, so references stand out of the text
  int reference_attribute = kAttrNone;
  // kAttrNone: the text attribute with its colours swapped
  int reference_bar_attribute = kAttrNone;
  WindowOpenCallback on_open = nullptr;
};

// Opens the named help file for reading; nullptr when it cannot be opened.
using HelpSourceOpener = std::unique_ptr<ByteSource> (*)(const char* file_name);

// The help window on the screen; its inside is 17 rows of 62 columns.
constexpr int kHelpWindowTop = 3, kHelpWindowLeft = 8, kHelpWindowBottom = 21,
              kHelpWindowRight = 71;
constexpr int kHelpIndicatorColumn = 52;

// What the help key does: remembers the category and the Esc switch, shows the help window for the
// current category with the file opened through `open` (and closed again before the window
// closes), then puts everything back so the interrupted key wait goes on.
void ShowHelpWindow(const HelpDefinition& definition, HelpSourceOpener open);

}  // namespace ui
