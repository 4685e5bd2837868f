#pragma once
// Where the running program lies, so that it finds the data installed beside it wherever the
// installation was put (a package, `make install PREFIX=...`, a copied tree).
#include <string>

namespace sys {

// The directory that holds the running executable (read from /proc/self/exe, links resolved);
// "" when the system does not say.
std::string ExecutableDirectory();

// PREFIX/share/tulvex for a program installed as PREFIX/bin/NAME: `executable_directory`/../
// share/tulvex, with the ".." taken away; "" for an empty directory.
std::string InstalledDataDirectory(const std::string& executable_directory);

}  // namespace sys
