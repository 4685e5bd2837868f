#include "system/executable_location.h"

#include <unistd.h>

#include <array>
#include <filesystem>

namespace sys {

std::string ExecutableDirectory() {
  std::array<char, 4096> path{};
  ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0 || static_cast<size_t>(length) >= path.size() - 1) return "";
  return std::filesystem::path(std::string(path.data(), static_cast<size_t>(length)))
      .parent_path()
      .string();
}

std::string InstalledDataDirectory(const std::string& executable_directory) {
  if (executable_directory.empty()) return "";
  std::filesystem::path prefix = std::filesystem::path(executable_directory).parent_path();
  if (prefix.empty()) prefix = ".";
  return (prefix / "share" / "tulvex").string();
}

}  // namespace sys
