#include "system/signal_exit.h"

#include <signal.h>
#include <unistd.h>

#include "system/temporary_file_hold.h"

namespace sys {

namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};

void OnEndingSignal(int signal_number) {
  sys::RemoveHeldTemporaryFile();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // the signal, pending until now, ends the process
  _exit(128 + signal_number);
}

}  // namespace

void RemoveTemporaryFileOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = SA_RESTART;
  for (int signal_number : kEndingSignals) {
    // A signal the caller ignores (nohup, a background job's SIGINT) stays ignored.
    struct sigaction before {};
    sigaction(signal_number, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace sys
