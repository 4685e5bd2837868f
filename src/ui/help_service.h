#pragma once
// Context help: the help definition made at start-up, where the help file is looked for, and the
// handler the help key runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/help_file.h"
#include "ui/kit.h"

namespace ui {

// Defines the help: file name (looked for each time help is shown, see OpenHelpFile), hot key,
// window/border/title/page-indicator attribute, text attribute, cross-reference entry and bar
// attributes (0 for either: the help window's own choice), and the callback run when the help
// window opens. From then on the hot key shows help in every key wait of the kit.
void DefineHelp(std::string_view file_name, int hot_key, int window_attribute, int text_attribute,
                int reference_attribute, int reference_bar_attribute, WindowOpenCallback on_open);

// The directories where the help file is looked for, in order, when the current directory has
// none (the program's installed data, a build tree's source data). None until this is called.
void SetHelpDirectories(std::vector<std::string> directories);

// The help file `file_name` opened for reading: the one in the current directory when there is
// one, else the first of `directories` that holds it; nullptr when none does. A name that holds
// a '/' is a path and is opened only as it is.
std::unique_ptr<ByteSource> OpenHelpFile(const char* file_name,
                                         const std::vector<std::string>& directories);

}  // namespace ui
