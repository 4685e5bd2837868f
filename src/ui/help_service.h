#pragma once
// Context help: the help definition made at start-up and the handler the help key runs.
#include <string_view>

#include "ui/kit.h"

namespace ui {

// Defines the help: file name, hot key, window/title/indicator attribute, text attribute,
// cross-reference entry and bar attributes, and the callback run when the help window opens.
void DefineHelp(std::string_view file_name, int hot_key, int window_attribute, int text_attribute,
                int reference_attribute, int reference_bar_attribute, WindowOpenCallback on_open);

}  // namespace ui
