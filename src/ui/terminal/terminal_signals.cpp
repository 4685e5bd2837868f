#include "ui/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/temporary_file_hold.h"

namespace ui {

namespace {

// The signals whose default action ends the process; the real-time ones are added when installing.
constexpr int kTerminating[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,    SIGUSR1,
    SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
    SIGIO,   SIGPWR,  SIGSYS,
};

// Written and read by the handlers: plain fixed buffers, switched off while they change.
char leave_bytes[512];
volatile sig_atomic_t leave_length = 0;
char shape_bytes[64];
volatile sig_atomic_t shape_length = 0;
volatile sig_atomic_t shape_changed = 0;
termios found_modes{};
termios program_modes{};
volatile sig_atomic_t owning = 0;  // the program has the terminal in its own modes
volatile sig_atomic_t redraw_requested = 0;

void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void GiveTerminalBack() {
  if (!owning) return;
  if (shape_changed) WriteAll(shape_bytes, static_cast<size_t>(shape_length));
  WriteAll(leave_bytes, static_cast<size_t>(leave_length));
  tcsetattr(STDIN_FILENO, TCSADRAIN, &found_modes);
}

// `restart`: system calls that the signal interrupts go on; without it they fail with EINTR,
// which is how the key wait learns at once of a SIGCONT.
void SetDisposition(int signal_number, void (*handler)(int), bool restart = true) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restart ? SA_RESTART : 0;
  sigaction(signal_number, &action, nullptr);
}

void Unblock(int signal_number) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnTerminatingSignal(int signal_number) {
  GiveTerminalBack();
  owning = 0;
  sys::RemoveHeldTemporaryFile();
  SetDisposition(signal_number, SIG_DFL);
  raise(signal_number);
  Unblock(signal_number);  // the signal, pending until now, ends the process here
  _exit(128 + signal_number);
}

void OnStop(int) {
  const int saved_errno = errno;
  GiveTerminalBack();
  SetDisposition(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  Unblock(SIGTSTP);  // stopped here until continued
  SetDisposition(SIGTSTP, OnStop, false);
  // Continued, or never stopped (a process group that no shell controls is not stopped by
  // SIGTSTP): the program takes the terminal again either way.
  if (owning) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &program_modes);
    redraw_requested = 1;
  }
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  if (owning) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &program_modes);
    redraw_requested = 1;
  }
  errno = saved_errno;
}

bool IgnoredAtStart(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

void PrepareTerminalRestore(std::string_view leave, const termios& found, const termios& program) {
  owning = 0;
  leave_length = 0;
  size_t length = leave.size() < sizeof leave_bytes ? leave.size() : sizeof leave_bytes;
  std::memcpy(leave_bytes, leave.data(), length);
  found_modes = found;
  program_modes = program;
  leave_length = static_cast<sig_atomic_t>(length);
  owning = 1;
}

void PrepareCursorShapeRestore(std::string_view reset) {
  shape_length = 0;
  if (reset.size() >= sizeof shape_bytes) return;
  std::memcpy(shape_bytes, reset.data(), reset.size());
  shape_length = static_cast<sig_atomic_t>(reset.size());
}

void NoteCursorShapeChanged(bool changed) { shape_changed = changed ? 1 : 0; }

void InstallTerminalSignals() {
  for (int s : kTerminating)
    if (!IgnoredAtStart(s)) SetDisposition(s, OnTerminatingSignal);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
    if (!IgnoredAtStart(s)) SetDisposition(s, OnTerminatingSignal);
  if (!IgnoredAtStart(SIGTSTP)) SetDisposition(SIGTSTP, OnStop, false);
  SetDisposition(SIGCONT, OnContinue, false);
  SetDisposition(SIGPIPE, SIG_IGN);
}

void ForgetTerminalRestore() { owning = 0; }

bool TakeRedrawRequest() {
  if (!redraw_requested) return false;
  redraw_requested = 0;
  return true;
}

}  // namespace ui
