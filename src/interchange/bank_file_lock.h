#pragma once
// An exclusive advisory lock (flock) on a bank file for the span of one read-change-write, so
// that of two writers at once neither loses the other's change: the second waits for the
// first. The lock is taken on the bank file itself, so no other file appears beside it. The safe
// replacement renames a new file over the old one, so a lock won on a file that has been
// replaced meanwhile is given up and taken again on the file now there; a file not there yet is
// locked through its folder until it exists. Readers take no lock: a rename never shows them a
// half-written file.
#include <string>

namespace interchange {

// How long a writer waits for the lock before it gives up: 10 s unless changed (by tests).
int LockWaitMilliseconds();
void SetLockWaitMilliseconds(int milliseconds);

class BankFileLock {
 public:
  BankFileLock() = default;
  BankFileLock(const BankFileLock&) = delete;
  BankFileLock& operator=(const BankFileLock&) = delete;
  ~BankFileLock() { Release(); }

  // Waits up to LockWaitMilliseconds for the lock on `path`. "" when it is held (or when there
  // is nothing to lock: no folder, or no regular file by that name, which the read or write then
  // refuses), else the reason in one line.
  std::string Acquire(const std::string& path);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace interchange
