// log, undo and redo: the journal of changes on the command line.
#include <cstdio>

#include "commands.h"
#include "library_tool.h"

namespace library_tool {

namespace {

// A journal line as the terminal should show it: control characters as \xNN (the library is a
// file from outside, and may hold anything).
std::string Shown(const std::string& text) {
  std::string shown;
  for (unsigned char ch : text) {
    if (ch >= 0x20 && ch != 0x7F) {
      shown += static_cast<char>(ch);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", ch);
    shown += escaped;
  }
  return shown;
}

}  // namespace

int RunLog(const std::string& library_option, int limit, std::ostream& out, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string problem;
  std::vector<library::JournalLine> lines = library->Log(limit, problem);
  if (!problem.empty()) return Report(err, problem);
  std::string text;
  for (const library::JournalLine& line : lines) {
    char start[64];
    std::snprintf(start, sizeof start, "%s  %6d  ", DateText(line.time).c_str(), line.sounds);
    text += start + Shown(line.what) + (line.undone ? "  (undone)" : "") + "\n";
  }
  out << text;
  return kExitSuccess;
}

int RunUndo(const std::string& library_option, int count, bool redo, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  library::JournalStepResult result = redo ? library->Redo(count) : library->Undo(count);
  if (!result.ok()) return Report(err, Shown(result.error));
  for (const std::string& what : result.whats)
    Report(err, (redo ? "redone: " : "undone: ") + Shown(what), kExitSuccess);
  return kExitSuccess;
}

}  // namespace library_tool
