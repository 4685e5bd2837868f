#pragma once
// The kit's file picker: a window listing the files of a directory that match a wildcard, and
// its subdirectories, with a bar to choose one. Directories show with a trailing "/", the way up
// as "../" at the top; Enter on a directory lists it, Enter on a file chooses it, Backspace goes
// up, a letter moves the bar to the next name starting with it, Esc leaves.
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit.h"

namespace ui {

// What the picker gives back.
constexpr int kPickChosen = 0;    // a file was chosen; its full path is in `chosen`
constexpr int kPickEscape = 1;    // the user left with Esc
constexpr int kPickNoMemory = 2;  // the list or its window could not be made
constexpr int kPickFailed = 3;    // any other failure, a directory with nothing to list included

struct PickerBox {
  int top, left, bottom, right;
  int border_type, border_attribute, text_attribute, bar_attribute;
};

// Lists the current directory: its subdirectories first, then the regular files whose names
// match `wildcard` without regard to case, each group sorted by name; names beginning with a dot
// are left out. Below the root the way up, "../", counts as a subdirectory; only a directory
// with nothing to list, not even the way up (a bare root), returns kPickFailed at once without
// opening a window. The window gets the listed path and wildcard as its centred title and `on_open` runs
// right after it opens. `chosen` is set only when a file is chosen.
int PickFile(const PickerBox& box, std::string_view wildcard, WindowOpenCallback on_open,
             std::string& chosen);

struct DirectoryEntry {
  std::string name;
  bool is_directory;
};
// The picker's look at the file system: fills `entries` (in any order) with the subdirectories of
// `directory` and its regular files whose names match `wildcard` without regard to case, names
// beginning with a dot left out. Gives kPickChosen (0) on success, kPickNoMemory or kPickFailed.
using DirectoryLister = int (*)(const std::string& directory, std::string_view wildcard,
                                std::vector<DirectoryEntry>& entries);
// The system's directory listing.
int ListDirectory(const std::string& directory, std::string_view wildcard,
                  std::vector<DirectoryEntry>& entries);
// Puts another listing in place of the system's (nullptr puts the system's back).
void SetDirectoryLister(DirectoryLister lister);

}  // namespace ui
