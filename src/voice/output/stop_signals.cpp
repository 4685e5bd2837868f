#include "voice/output/stop_signals.h"

#include <signal.h>

namespace voice {
namespace {

std::atomic<bool> stop_flag{false};
volatile sig_atomic_t stop_signal = 0;

void OnSignal(int signal_number) {
  stop_signal = signal_number;
  stop_flag.store(true);
}

}  // namespace

const std::atomic<bool>& StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    sigaction(signal_number, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
  return stop_flag;
}

int StopSignal() { return stop_signal; }

}  // namespace voice
