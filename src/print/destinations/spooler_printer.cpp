#include "print/destinations/spooler_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace {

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

int SpoolerPrinter::Open() {
  if (child_ > 0) return 0;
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
  // A spooler that quits early must not end the program: its closed pipe shows as a failed write.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  pipe_signal_saved_ = ::sigaction(SIGPIPE, &ignore, &saved_pipe_action_) == 0;
  return 0;
}

int SpoolerPrinter::Write(std::span<const unsigned char> bytes) {
  if (pipe_ < 0) return -1;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(pipe_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int SpoolerPrinter::Close() {
  if (child_ <= 0) return 0;
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(child_, &status, 0);
  } while (waited < 0 && errno == EINTR);
  child_ = -1;
  if (pipe_signal_saved_) ::sigaction(SIGPIPE, &saved_pipe_action_, nullptr);
  pipe_signal_saved_ = false;
  return waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}
