#include "interchange/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/file_calls.h"
#include "system/temporary_file_hold.h"
#include "system/random_bits.h"
#include "system/write_all.h"

namespace {

// At most this much of the file's own name goes into the temporary name, so that the suffix
// never pushes it over the system's limit for one name.
constexpr size_t kKeptNameLength = 200;

// Length of the directory part of `path`, its last slash included (0 for a bare name).
size_t DirectoryLength(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? 0 : static_cast<size_t>(slash - path + 1);
}

// A suffix that differs between calls and between processes; a clash is caught by O_EXCL.
void UniqueSuffix(char* suffix, size_t size) {
  uint64_t mix = sys::RandomBits();
  const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
  size_t i = 0;
  for (; i + 1 < size; ++i, mix /= 36) suffix[i] = digits[mix % 36];
  suffix[i] = '\0';
}

// 0 when the existing regular file `path` may be written; it is opened without truncating.
int MayWrite(const char* path) {
  int fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  close(fd);
  return 0;
}

}  // namespace

int FileReplacement::Begin(const char* path) {
  Abandon();
  size_t length = std::strlen(path);
  if (length == 0 || length >= sizeof target_ || path[length - 1] == '/') return -1;
  std::memcpy(target_, path, length + 1);

  // Through a symbolic link the file it points at is replaced, as writing it in place would;
  // a link to a file that is not there yet is followed link by link to the name it gives.
  // A loop of links is left to stat below, which refuses it.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link_status{};
    if (lstat(target_, &link_status) != 0 || !S_ISLNK(link_status.st_mode)) break;
    char resolved[PATH_MAX];
    if (realpath(target_, resolved) != nullptr) {
      std::snprintf(target_, sizeof target_, "%s", resolved);
      break;
    }
    char pointed[PATH_MAX];
    ssize_t got = readlink(target_, pointed, sizeof pointed - 1);
    if (got <= 0) return -1;
    pointed[got] = '\0';
    size_t directory = pointed[0] == '/' ? 0 : DirectoryLength(target_);
    char next[PATH_MAX];
    int written = std::snprintf(next, sizeof next, "%.*s%s", static_cast<int>(directory), target_,
                                pointed);
    if (written < 0 || static_cast<size_t>(written) >= sizeof next) return -1;
    std::memcpy(target_, next, static_cast<size_t>(written) + 1);
  }

  struct stat status{};
  bool exists = stat(target_, &status) == 0;
  if (!exists && errno != ENOENT) return -1;
  if (exists && (!S_ISREG(status.st_mode) || MayWrite(target_) != 0)) return -1;

  size_t directory = DirectoryLength(target_);
  size_t kept = std::strlen(target_ + directory);
  if (kept > kKeptNameLength) kept = kKeptNameLength;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[7];
    UniqueSuffix(suffix, sizeof suffix);
    int written = std::snprintf(temporary_, sizeof temporary_, "%.*s%.*s.tmp%s",
                                static_cast<int>(directory), target_, static_cast<int>(kept),
                                target_ + directory, suffix);
    if (written < 0 || static_cast<size_t>(written) >= sizeof temporary_) return -1;
    fd_ = open(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) return -1;
  }
  if (fd_ < 0) return -1;
  created_ = true;
  // A signal that ends the program from here on takes the temporary file with it.
  sys::HoldTemporaryFile(temporary_);

  if (exists) {
    if (fchmod(fd_, status.st_mode & 07777) != 0) {
      Abandon();
      return -1;
    }
    // Owner and group follow when the system lets us; otherwise the file becomes ours.
    if (status.st_uid != geteuid() || status.st_gid != getegid()) {
      [[maybe_unused]] int owner_kept = fchown(fd_, status.st_uid, status.st_gid);
    }
  }
  return 0;
}

int FileReplacement::Write(const void* data, size_t size) {
  if (fd_ < 0) return -1;
  sys::WriteLimits limits;
  limits.write = sys::SaveFileCalls().write;
  return sys::WriteAll(fd_, data, size, limits);
}

int FileReplacement::Commit() {
  if (fd_ < 0) return -1;
  const sys::FileCalls& calls = sys::SaveFileCalls();
  if (calls.fsync(fd_) != 0) {
    Abandon();
    return -1;
  }
  int fd = fd_;
  fd_ = -1;
  if (calls.close(fd) != 0 || calls.rename(temporary_, target_) != 0) {
    Abandon();
    return -1;
  }
  created_ = false;
  sys::ReleaseTemporaryFile();
  // The new name itself reaches the disk with the directory; the file is already in place, so
  // a directory that cannot be synced is no failure of the save.
  char directory[PATH_MAX];
  size_t length = DirectoryLength(target_);
  std::snprintf(directory, sizeof directory, "%.*s", static_cast<int>(length), target_);
  int dir = open(length == 0 ? "." : directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

void FileReplacement::Abandon() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (created_) {
    unlink(temporary_);
    created_ = false;
    sys::ReleaseTemporaryFile();
  }
}
