#pragma once
// Context help: the help definition made at start-up and the handler the help key runs.
#include <string_view>

#include "ui/kit.h"

namespace ui {

// Defines the help: file name (opened relative to the current directory each time help is shown),
// hot key, window/border/title/page-indicator attribute, text attribute, cross-reference entry and
// bar attributes (0 for either: the help window's own choice), and the callback run when the help
// window opens. From then on the hot key shows help in every key wait of the kit.
void DefineHelp(std::string_view file_name, int hot_key, int window_attribute, int text_attribute,
                int reference_attribute, int reference_bar_attribute, WindowOpenCallback on_open);

}  // namespace ui
