// Until the help window exists, the help key is taken and does nothing.
#include "ui/help_service.h"

namespace ui {

namespace {
void NoHelp() {}
}  // namespace

void DefineHelp(std::string_view /*file_name*/, int hot_key, int /*window_attribute*/,
                int /*text_attribute*/, int /*reference_attribute*/, int /*reference_bar_attribute*/,
                WindowOpenCallback /*on_open*/) {
  SetHelpHandler(NoHelp, hot_key);
}

}  // namespace ui
