#include "system/write_all.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "system/clock.h"

namespace sys {

namespace {

// A device that claims to be ready (or cannot say: some printer drivers answer every poll at
// once) and still takes nothing is asked again after this pause, not in a hot loop.
constexpr int64_t kRefusedPauseMicroseconds = 10'000;

// SIGPIPE held back while the write runs, so that a reader that has gone shows as EPIPE
// whatever the rest of the program does with the signal; a SIGPIPE this write raised is taken
// away again before the mask is put back.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    already_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    held_ = pthread_sigmask(SIG_BLOCK, &pipe_, &saved_) == 0;
  }
  ~PipeSignalHeld() {
    if (!held_) return;
    int error = errno;
    sigset_t pending;
    if (!already_pending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      timespec none{};
      sigtimedwait(&pipe_, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    errno = error;
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t saved_{};
  bool already_pending_ = false;
  bool held_ = false;
};

int Fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

int WriteAll(int fd, const void* data, size_t size, const WriteLimits& limits) {
  WriteCall write_call = limits.write != nullptr ? limits.write : ::write;
  PipeSignalHeld pipe_signal;
  Clock& clock = CurrentClock();
  const char* bytes = static_cast<const char*>(data);
  int64_t last_taken = clock.NowMicroseconds();
  bool said_ready = false;  // the last poll found the descriptor ready
  while (size > 0) {
    ssize_t done = write_call(fd, bytes, size);
    if (done > 0) {
      bytes += done;
      size -= static_cast<size_t>(done);
      last_taken = clock.NowMicroseconds();
      said_ready = false;
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done == 0) return Fail(EIO);
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;

    // Nothing taken this time: wait for room, looking at the limits as the wait goes on.
    if (limits.cancelled != nullptr && limits.cancelled()) return Fail(ECANCELED);
    int64_t now = clock.NowMicroseconds();
    int64_t wait = -1;
    if (limits.stall_microseconds >= 0) {
      int64_t left = last_taken + limits.stall_microseconds - now;
      if (left <= 0) return Fail(ETIMEDOUT);
      wait = left;
    }
    if (limits.cancelled != nullptr) wait = wait < 0 ? kWriteCheckMicroseconds
                                                     : std::min(wait, kWriteCheckMicroseconds);
    if (said_ready) {
      clock.SleepUntil(now + std::min(wait < 0 ? kRefusedPauseMicroseconds : wait,
                                      kRefusedPauseMicroseconds));
      said_ready = false;
      continue;
    }
    pollfd watched{fd, POLLOUT, 0};
    int timeout_ms = wait < 0 ? -1 : static_cast<int>((wait + 999) / 1000);
    int ready = poll(&watched, 1, timeout_ms);
    if (ready < 0 && errno != EINTR) return -1;
    said_ready = ready > 0;
  }
  return 0;
}

}  // namespace sys
