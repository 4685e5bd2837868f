// The write-everything loop: short and interrupted writes, a reader that goes away, a reader that
// never reads, and a write called off while it waits.
#include "system/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// A pipe whose write end does not block; closed on the way out.
struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    read_end = ends[0];
    write_end = ends[1];
    EXPECT_EQ(fcntl(write_end, F_SETFL, fcntl(write_end, F_GETFL) | O_NONBLOCK), 0);
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
  std::string Drain() {
    std::string got;
    char buffer[4096];
    fcntl(read_end, F_SETFL, fcntl(read_end, F_GETFL) | O_NONBLOCK);
    for (ssize_t n; (n = read(read_end, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    return got;
  }
};

// A write call that takes at most three bytes at a time and is interrupted every other call.
int calls = 0;
ssize_t Stingy(int fd, const void* data, size_t size) {
  if (++calls % 2 == 0) {
    errno = EINTR;
    return -1;
  }
  return write(fd, data, size < 3 ? size : 3);
}

TEST(WriteAll, ShortAndInterruptedWritesGoOnWhereTheyStopped) {
  Pipe pipe;
  const std::string text = "a line for the printer\r\n";
  sys::WriteLimits limits;
  limits.write = Stingy;
  ASSERT_EQ(sys::WriteAll(pipe.write_end, text.data(), text.size(), limits), 0);
  EXPECT_EQ(pipe.Drain(), text);
  EXPECT_EQ(calls, 15);  // eight writes of three bytes, seven interruptions between them
}

// However the program treats SIGPIPE, a reader that has gone is a failed write and nothing more;
// the check runs in a child with the signal's default action, which would end it with SIGPIPE.
TEST(WriteAll, AReaderThatHasGoneFailsTheWriteWithEpipe) {
  EXPECT_EXIT(
      {
        signal(SIGPIPE, SIG_DFL);
        Pipe pipe;
        close(pipe.read_end);
        pipe.read_end = -1;
        const char text[] = "lost";
        int result = sys::WriteAll(pipe.write_end, text, 4);
        int error = errno;
        // A SIGPIPE left pending would end the child as soon as it is unblocked.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        std::exit(result == -1 && error == EPIPE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

bool Always() { return true; }
int asked = 0;
bool OnSecondLook() { return ++asked >= 2; }

TEST(WriteAll, AReaderThatNeverReadsStallsOrIsCalledOff) {
  struct Case {
    const char* what;
    sys::WriteLimits limits;
    int error;
  };
  const Case cases[] = {
      {"no byte taken within the stall limit", {.stall_microseconds = 20'000}, ETIMEDOUT},
      {"called off at once", {.cancelled = Always}, ECANCELED},
      {"called off while waiting", {.cancelled = OnSecondLook}, ECANCELED},
      {"called off before the stall limit", {.stall_microseconds = 60'000'000, .cancelled = Always},
       ECANCELED},
  };
  for (const Case& c : cases) {
    Pipe pipe;
    const std::string page(1 << 20, 'x');  // more than any pipe holds
    asked = 0;
    errno = 0;
    EXPECT_EQ(sys::WriteAll(pipe.write_end, page.data(), page.size(), c.limits), -1) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
    EXPECT_GT(pipe.Drain().size(), 0u) << c.what;  // what fitted was written
  }
}

}  // namespace
