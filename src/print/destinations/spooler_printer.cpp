#include "print/destinations/spooler_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "system/clock.h"

extern char** environ;

namespace {

// How often the end of a run looks whether lp has exited.
constexpr int64_t kExitCheckMicroseconds = 2'000;

// lp's own reports ("request id is ...") and complaints would scribble over the full-screen
// display, so its output goes nowhere; a refused job shows as its exit status. -s keeps it quiet.
char kLp[] = "lp";
char kSilent[] = "-s";
char kTitleOption[] = "-t";
char kTitle[] = "Tulvex";
char* kArguments[] = {kLp, kSilent, kTitleOption, kTitle, nullptr};

}  // namespace

bool SpoolerOnPath() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  for (;;) {
    size_t colon = rest.find(':');
    std::string_view directory = rest.substr(0, colon);
    if (directory.empty()) directory = ".";  // an empty entry is the current directory
    char candidate[PATH_MAX];
    int length = std::snprintf(candidate, sizeof candidate, "%.*s/lp",
                               static_cast<int>(directory.size()), directory.data());
    struct stat status {};
    if (length > 0 && static_cast<size_t>(length) < sizeof candidate &&
        ::stat(candidate, &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate, X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

SpoolerPrinter::~SpoolerPrinter() { Close(); }

int SpoolerPrinter::Open(const sys::WriteLimits& limits) {
  if (child_ > 0) return 0;
  limits_ = limits;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // lp starts with the default signal actions and nothing blocked, whatever the screen library
  // set up in this process.
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGTSTP);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
#ifdef POSIX_SPAWN_SETSID
  // Without a controlling terminal lp cannot ask for a password on the screen the editor owns;
  // a queue that needs one refuses the job instead.
  flags |= POSIX_SPAWN_SETSID;
#endif
  posix_spawnattr_setflags(&attributes, flags);

  pid_t child = -1;
  int error = posix_spawnp(&child, kLp, &actions, &attributes, kArguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (error != 0) {
    ::close(ends[1]);
    return -1;
  }
  child_ = child;
  pipe_ = ends[1];
  // Our end only: lp reads its standard input as usual, while a spooler that stalls is waited
  // on within the run's limits. One that quits early shows as a failed write (EPIPE).
  int status_flags = ::fcntl(pipe_, F_GETFL);
  if (status_flags < 0 || ::fcntl(pipe_, F_SETFL, status_flags | O_NONBLOCK) != 0) {
    Close();
    return -1;
  }
  return 0;
}

int SpoolerPrinter::Write(std::span<const unsigned char> bytes) {
  if (pipe_ < 0) return -1;
  return sys::WriteAll(pipe_, bytes.data(), bytes.size(), limits_);
}

int SpoolerPrinter::Close() {
  if (child_ <= 0) return 0;
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  // lp hands the job to the spooler and exits; one that does not within the stall limit (or
  // whose run is called off) is stopped, and the job counts as not printed.
  sys::Clock& clock = sys::CurrentClock();
  const int64_t started = clock.NowMicroseconds();
  int status = 0;
  bool stopped = false;
  for (;;) {
    pid_t waited = ::waitpid(child_, &status, WNOHANG);
    if (waited == child_) break;
    if (waited < 0 && errno != EINTR) {
      child_ = -1;
      return -1;
    }
    if (waited < 0) continue;
    int64_t now = clock.NowMicroseconds();
    bool too_long = limits_.stall_microseconds >= 0 && now - started >= limits_.stall_microseconds;
    if (!stopped && (too_long || (limits_.cancelled != nullptr && limits_.cancelled()))) {
      ::kill(child_, SIGKILL);
      stopped = true;
    }
    clock.SleepUntil(now + kExitCheckMicroseconds);
  }
  child_ = -1;
  return !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}
