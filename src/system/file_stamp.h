#pragma once
// How a file stands on disk, to tell later whether anyone changed it: a change in place moves its
// modification or status-change time, a replacement (a new file renamed over it) its inode.
#include <cstdint>
#include <optional>
#include <string>

namespace sys {

struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `path` names (following links); none when there is no such file.
std::optional<FileStamp> StampOfPath(const std::string& path);
// The stamp of an open file.
std::optional<FileStamp> StampOfDescriptor(int fd);
// `path` with every link and "." or ".." resolved; "" when there is no such file.
std::string ResolvedPath(const std::string& path);

}  // namespace sys
