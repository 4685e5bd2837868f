#pragma once
// Where the library's database file lies: the --library option, else TULVEX_LIBRARY, else
// $XDG_DATA_HOME/tulvex/library.sqlite, with ~/.local/share when XDG_DATA_HOME is unset; and
// the folder a new library is made in.
#include <string>

namespace library {

// `option` is the --library value ("" when not given). "" when no place can be found (no
// absolute HOME either).
std::string LibraryPath(const std::string& option);

// Makes the folder of a library about to be made at `path` where it is missing; the reason,
// one line naming the folder, when the folder cannot be made or written in, else "".
std::string PrepareLibraryFolder(const std::string& path);

}  // namespace library
