// The help service: the definition made at start-up, the search for the help file and the
// handler the help key runs.
#include "ui/help_service.h"

#include <cstring>

#include "ui/help_window.h"

namespace ui {

namespace {

// Filled by DefineHelp and read again whenever the help key runs RunHelp, so it must outlive the
// call that defines it.
HelpDefinition definition;
std::vector<std::string> help_directories;

// The help window's opener takes a file name alone, so the directories come from the variable
// above. A later SetHelpDirectories therefore counts from the next time help is shown.
std::unique_ptr<ByteSource> OpenDefinedHelpFile(const char* file_name) {
  return OpenHelpFile(file_name, help_directories);
}

void RunHelp() { ShowHelpWindow(definition, OpenDefinedHelpFile); }

}  // namespace

std::unique_ptr<ByteSource> OpenHelpFile(const char* file_name,
                                         const std::vector<std::string>& directories) {
  if (auto here = FileByteSource::Open(file_name)) return here;
  if (*file_name == '\0' || std::strchr(file_name, '/') != nullptr) return nullptr;
  for (const std::string& directory : directories) {
    // An empty directory would turn "help" into "/help", a file in the root directory.
    if (directory.empty()) continue;
    if (auto there = FileByteSource::Open((directory + "/" + file_name).c_str())) return there;
  }
  return nullptr;
}

void SetHelpDirectories(std::vector<std::string> directories) {
  help_directories = std::move(directories);
}

void DefineHelp(std::string_view file_name, int hot_key, int window_attribute, int text_attribute,
                int reference_attribute, int reference_bar_attribute, WindowOpenCallback on_open) {
  definition = HelpDefinition{};
  // At most one character less than the array holds is copied, since string_view::copy writes no
  // NUL of its own; a longer name is cut.
  size_t length = file_name.size() < definition.file_name.size() - 1
                      ? file_name.size()
                      : definition.file_name.size() - 1;
  file_name.copy(definition.file_name.data(), length);
  definition.window_attribute = window_attribute;
  definition.text_attribute = text_attribute;
  definition.reference_attribute = reference_attribute;
  definition.reference_bar_attribute = reference_bar_attribute;
  definition.on_open = on_open;
  // Set last, when the definition that RunHelp reads is complete.
  SetHelpHandler(RunHelp, hot_key);
}

}  // namespace ui
