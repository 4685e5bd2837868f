#include "interchange/bank_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace interchange {

namespace {

constexpr int kPollMilliseconds = 5;
int lock_wait_milliseconds = 10'000;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int LockWaitMilliseconds() { return lock_wait_milliseconds; }
void SetLockWaitMilliseconds(int milliseconds) { lock_wait_milliseconds = milliseconds; }

std::string BankFileLock::Acquire(const std::string& path) {
  Release();
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWaitMilliseconds());
  for (;;) {
    struct stat named {};
    bool exists = stat(path.c_str(), &named) == 0;
    if (!exists && errno != ENOENT) return "";  // the read or write names the reason
    if (exists && !S_ISREG(named.st_mode)) return "";
    std::string locked = exists ? path : FolderOf(path);
    int fd = open(locked.c_str(),
                  O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (exists ? 0 : O_DIRECTORY));
    if (fd < 0) {
      if (exists && errno == ENOENT) continue;  // replaced between the two calls
      return "";
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        close(fd);
        return "";  // a file system without locks: nothing to wait for
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        close(fd);
        int waited = LockWaitMilliseconds();
        return "another program is changing this file (waited " +
               (waited < 1000 ? std::to_string(waited) + " ms)"
                              : std::to_string((waited + 999) / 1000) + " s)");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
    // Still the file the name gives (or still no file), or the lock is on one that is gone.
    struct stat now {}, held {};
    bool exists_now = stat(path.c_str(), &now) == 0;
    if (exists == exists_now && (!exists || (fstat(fd, &held) == 0 && SameFile(now, held)))) {
      fd_ = fd;
      return "";
    }
    close(fd);
  }
}

void BankFileLock::Release() {
  if (fd_ >= 0) {
    close(fd_);  // the lock goes with the descriptor
    fd_ = -1;
  }
}

}  // namespace interchange
