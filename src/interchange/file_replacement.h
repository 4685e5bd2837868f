#pragma once
// Replacing a file without ever leaving it damaged: the new contents go to a temporary file in
// the same directory, which takes the file's name only when it is whole and on disk. Whatever
// fails, the old file stays exactly as it was and the temporary file is removed; while it exists
// it is held for the terminating-signal path (system/temporary_file_hold.h), which removes it too.
#include <sys/types.h>

#include <climits>
#include <cstddef>

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement() { Abandon(); }

  // Prepares to write `path` anew. -1 when no file of that name can be written: an empty name,
  // a name ending in a slash, a missing directory, a directory or other non-file of that name,
  // a file that may not be written, a directory where no new file can be made.
  int Begin(const char* path);
  // 0 when all `size` bytes reached the operating system, -1 otherwise.
  int Write(const void* data, size_t size);
  // Syncs and closes the new contents and renames them over the file: 0, or -1 with the old
  // file untouched. An existing file keeps its permission bits.
  int Commit();
  // Drops the new contents; the old file stays as it was.
  void Abandon();
  // The temporary file after a successful Begin, for a writer that opens it by name (an SQLite
  // copy); it is the one Commit renames.
  const char* temporary_path() const { return temporary_; }

 private:
  char target_[PATH_MAX] = {};
  char temporary_[PATH_MAX] = {};
  int fd_ = -1;
  bool created_ = false;
};
