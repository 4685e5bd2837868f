#pragma once
// A consistent copy of an open library in another file, made with SQLite's online backup: the
// copy is of one moment, while other programs go on reading and writing the library. It is
// written to a temporary file beside the copy's name and renamed into place once whole and on
// disk, so that a failure or a kill never leaves half a copy under that name.
#include <string>

#include "library/sqlite_handle.h"

namespace library {

// "" or the reason in one line (what the file replacement or SQLite said).
std::string CopyDatabase(Database& source, const std::string& out);

}  // namespace library
