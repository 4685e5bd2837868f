// The signal path in a child process: each signal that would end the program gives the terminal
// back, removes the held temporary file and still ends the process with that signal; SIGPIPE is
// ignored; SIGTSTP stops with the terminal given back and SIGCONT asks for a redraw.
#include "ui/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "system/temporary_file_hold.h"

namespace {

constexpr const char* kLeave = "<terminal given back>";

struct Scratch {
  std::string directory;
  Scratch() {
    char pattern[] = "/tmp/tulvex-signals-XXXXXX";
    directory = mkdtemp(pattern);
  }
  ~Scratch() { (void)!std::system(("rm -rf '" + directory + "'").c_str()); }
  std::string Path(const char* name) const { return directory + "/" + name; }
  std::string Read(const char* name) const {
    std::ifstream file(Path(name));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

// In the child: output to `output`, the handlers installed, `temporary` held as a save's file.
void PrepareChild(const std::string& output, const std::string& temporary) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, STDOUT_FILENO);
  close(fd);
  termios modes{};
  ui::PrepareTerminalRestore(kLeave, modes, modes);
  if (!temporary.empty()) {
    close(open(temporary.c_str(), O_WRONLY | O_CREAT, 0600));
    sys::HoldTemporaryFile(temporary.c_str());
  }
  ui::InstallTerminalSignals();
}

TEST(TerminalSignals, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  for (int n : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
                SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
                SIGPWR, SIGSYS, SIGRTMIN, SIGRTMAX}) {
    Scratch scratch;
    const std::string temporary = scratch.Path("BANK.TVX.tmp123456");
    pid_t child = fork();
    if (child == 0) {
      PrepareChild(scratch.Path("out"), temporary);
      kill(getpid(), n);
      _exit(99);  // not reached while the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(n) << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), n) << strsignal(n);  // so a shell sees 128 + n
    EXPECT_EQ(scratch.Read("out"), kLeave) << strsignal(n);
    EXPECT_NE(access(temporary.c_str(), F_OK), 0) << strsignal(n) << ": temporary file left";
  }
}

TEST(TerminalSignals, AWriteToAClosedPipeFailsInsteadOfEndingTheProgram) {
  Scratch scratch;
  pid_t child = fork();
  if (child == 0) {
    PrepareChild(scratch.Path("out"), "");
    int ends[2];
    if (pipe(ends) != 0) _exit(2);
    close(ends[0]);
    ssize_t written = write(ends[1], "x", 1);
    _exit(written < 0 && errno == EPIPE ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(scratch.Read("out"), "");
}

TEST(TerminalSignals, SigtstpStopsWithTheTerminalGivenBackAndSigcontAsksForARedraw) {
  Scratch scratch;
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // a process group of its own under this process, so that SIGTSTP stops it
    // A background group that sets a terminal's modes gets SIGTTOU and stops again after
    // SIGCONT: the child's standard input is no terminal, whatever the suite was started from.
    int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    close(nothing);
    PrepareChild(scratch.Path("out"), "");
    kill(getpid(), SIGTSTP);
    _exit(ui::TakeRedrawRequest() && !ui::TakeRedrawRequest() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  EXPECT_EQ(scratch.Read("out"), kLeave);
  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  if (WIFSTOPPED(status)) {  // stopped again: fail instead of waiting for good
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "stopped again after SIGCONT";
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "no redraw asked for after SIGCONT";
}

TEST(TerminalSignals, ASignalIgnoredAtStartStaysIgnored) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    termios modes{};
    ui::PrepareTerminalRestore("", modes, modes);
    ui::InstallTerminalSignals();
    kill(getpid(), SIGHUP);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
