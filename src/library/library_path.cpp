#include "library/library_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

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
  // A relative XDG_DATA_HOME or HOME means nothing (the library would move with the working
  // folder): a relative XDG_DATA_HOME gives way to the home folder's default, a relative HOME
  // to no place at all.
  if (data.empty() || data.front() != '/') {
    std::string home = Environment("HOME");
    if (home.empty() || home.front() != '/') return "";
    data = home + "/.local/share";
  }
  return data + "/tulvex/library.sqlite";
}

std::string PrepareLibraryFolder(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code failure;
  if (!std::filesystem::exists(folder, failure)) {
    std::filesystem::create_directories(folder, failure);
    if (failure) return "cannot make the folder " + folder.string() + " (" + failure.message() + ")";
  } else if (!std::filesystem::is_directory(folder, failure)) {
    return folder.string() + " is not a folder";
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write in the folder " + folder.string() + " (" + std::strerror(errno) + ")";
  return "";
}

}  // namespace library
