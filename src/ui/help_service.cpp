// The help service: the definition made at start-up and the handler the help key runs.
#include "ui/help_service.h"

#include "ui/help_window.h"

namespace ui {

namespace {

HelpDefinition definition;

std::unique_ptr<ByteSource> OpenHelpFile(const char* file_name) {
  return FileByteSource::Open(file_name);
}

void RunHelp() { ShowHelpWindow(definition, OpenHelpFile); }

}  // namespace

void DefineHelp(std::string_view file_name, int hot_key, int window_attribute, int text_attribute,
                int reference_attribute, int reference_bar_attribute, WindowOpenCallback on_open) {
  definition = HelpDefinition{};
  size_t length = file_name.size() < definition.file_name.size() - 1
                      ? file_name.size()
                      : definition.file_name.size() - 1;
  file_name.copy(definition.file_name.data(), length);
  definition.window_attribute = window_attribute;
  definition.text_attribute = text_attribute;
  definition.reference_attribute = reference_attribute;
  definition.reference_bar_attribute = reference_bar_attribute;
  definition.on_open = on_open;
  SetHelpHandler(RunHelp, hot_key);
}

}  // namespace ui
