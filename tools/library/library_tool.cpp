#include "library_tool.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "library/library_path.h"
#include "midi/midi_interface.h"
#include "system/option_conventions.h"
#include "system/shown_text.h"

namespace library_tool {

int Report(std::ostream& err, const std::string& line, int status) {
  // A line can carry a path or a member's name from outside.
  if (status == kExitUsage) return sys::UsageError(err, "tulvex-library", sys::ShownText(line));
  err << "tulvex-library: " << sys::ShownText(line) << "\n";
  return status;
}

std::unique_ptr<library::Library> OpenLibrary(const std::string& option, library::OpenMode mode,
                                              std::ostream& err, bool say_when_made) {
  std::string path = library::LibraryPath(option);
  if (path.empty()) {
    Report(err, "no place for the library (HOME is unset or not absolute): give --library PATH or "
                "set TULVEX_LIBRARY");
    return nullptr;
  }
  std::string error;
  // A new library: a folder that cannot take it is named, with the reason.
  if (std::error_code missing; mode == library::OpenMode::kCreate &&
                               !std::filesystem::exists(path, missing)) {
    if (std::string problem = library::PrepareLibraryFolder(path); !problem.empty()) {
      Report(err, path + ": " + problem);
      return nullptr;
    }
  }
  struct stat status {};
  const bool existed = stat(path.c_str(), &status) == 0;
  std::unique_ptr<library::Library> opened = library::Library::Open(path, mode, error);
  if (!opened) Report(err, error);
  else if (!existed && say_when_made) Report(err, "made a new library, " + path, kExitSuccess);
  else if (!opened->notice().empty()) Report(err, opened->notice(), kExitSuccess);
  return opened;
}

std::optional<library::SoundId> ResolveSound(library::Library& library, const std::string& prefix,
                                             std::ostream& err) {
  std::string error;
  std::optional<library::SoundId> id = library.Resolve(prefix, error);
  if (!id) Report(err, error);
  return id;
}

bool StartInterface(const MidiOptions& midi, std::ostream& err) {
  std::string failure = ConnectAndStartMidiInterface(midi.device, midi.delay);
  if (!failure.empty()) Report(err, failure);
  return failure.empty();
}

std::string NameCells(const std::string& name) {
  std::string cells = sys::ShownText(name.substr(0, 10));
  if (cells.size() < 10) cells.resize(10, ' ');
  return cells;
}

}  // namespace library_tool
