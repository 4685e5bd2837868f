#include "library/library_path.h"

#include <cstdlib>

namespace library {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string LibraryPath(const std::string& option) {
  if (!option.empty()) return option;
  if (std::string path = Environment("TULVEX_LIBRARY"); !path.empty()) return path;
  std::string data = Environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME means nothing (it would move with the working folder): use the
  // home folder's default instead.
  if (data.empty() || data.front() != '/') {
    std::string home = Environment("HOME");
    if (home.empty()) return "";
    data = home + "/.local/share";
  }
  return data + "/tulvex/library.sqlite";
}

}  // namespace library
