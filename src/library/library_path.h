#pragma once
// Where the library's database file lies: the --library option, else TULVEX_LIBRARY, else
// $XDG_DATA_HOME/tulvex/library.sqlite, with ~/.local/share when XDG_DATA_HOME is unset.
#include <string>

namespace library {

// `option` is the --library value ("" when not given). "" when no place can be found (no
// HOME either).
std::string LibraryPath(const std::string& option);

}  // namespace library
