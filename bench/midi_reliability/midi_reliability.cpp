// tulvex-midi-bench: full bank receives and uploads of build/tulvex against build/tulvex-p600sim
// through a pseudo-terminal at the MIDI rate, timed as a ratio to the wire time of the bytes
// moved, with the failures counted. Run by scripts/bench-midi.sh; not a test.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/simulator_process.h"
#include "e2e/vterm_session.h"
#include "midi/devices/simulated_prophet.h"
#include "midi/devices/status_read_wait.h"

namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, as the simulator's log times
constexpr double kReceiveWireSeconds = 4200.0 / 3125.0;
constexpr double kUploadWireSeconds = 3700.0 / 3125.0;

int64_t NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}

// Pumps in 1 ms steps until the success line (screen row 14) or the error box (row 13) shows:
// 0 for success, 1 for the error, -1 after the timeout.
int WaitForOutcome(VtermSession& s, const std::string& success, const std::string& error,
                   int timeout_ms) {
  auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < end) {
    if (s.Row(14).find(success) != std::string::npos) return 0;
    if (s.Row(13).find(error) != std::string::npos) return 1;
    s.Pump(1);
  }
  return -1;
}

struct LogLine {
  int64_t time;
  std::string hex;
};

std::vector<LogLine> ReadLog(const std::string& file) {
  std::vector<LogLine> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    lines.push_back({std::atoll(line.substr(0, blank).c_str()), line.substr(blank + 1)});
  }
  return lines;
}

std::string WriteLine(int n) {
  std::vector<uint8_t> bytes = {0xF0, 0x01, 0x02, static_cast<uint8_t>(n)};
  PatchRecord r = DemoProgram(n);
  bytes.insert(bytes.end(), r.begin(), r.end());
  bytes.push_back(0xF7);
  return HexLine(bytes);
}

struct Figures {
  std::vector<double> ratios;
  int failures = 0;
};

void Report(const char* what, int delay, const Figures& f, int runs) {
  std::vector<double> r = f.ratios;
  std::sort(r.begin(), r.end());
  if (r.empty()) {
    std::printf("%-8s DELAY %5d  runs %2d  failures %2d\n", what, delay, runs, f.failures);
    return;
  }
  double sum = 0;
  for (double x : r) sum += x;
  std::printf("%-8s DELAY %5d  runs %2d  failures %2d  ratio min %.3f  mean %.3f  max %.3f\n", what,
              delay, runs, f.failures, r.front(), sum / r.size(), r.back());
}

// Receives and uploads `runs` times in one program run; false when the session broke down.
bool RunDelay(const std::string& program, const std::string& simulator, int delay, int runs) {
  std::string log = "/tmp/tulvex-midi-bench-" + std::to_string(getpid()) + ".log";
  SimulatorProcess sim(simulator, {"--log", log, "--log-times"});
  if (sim.path().empty()) return false;
  VtermSession s(program, {"--midi", sim.path(), std::to_string(delay)});
  if (!s.WaitForText("Welcome To The Prophet", 2)) return false;
  Figures receive, upload;
  for (int run = 0; run < runs; ++run) {
    s.Send("r");
    if (!s.WaitForText("Ready", 12)) return false;
    int64_t start = NowMicroseconds();
    s.Send(keys::kF10);
    int outcome = WaitForOutcome(s, "All Patches Received.", "Not Sys - Ex!", 60000);
    int64_t end = NowMicroseconds();
    if (outcome == 0) {
      receive.ratios.push_back((end - start) / 1e6 / kReceiveWireSeconds);
    } else {
      ++receive.failures;
    }
    s.Send(" ");
    if (!s.WaitForText("Quit", 19)) return false;
    if (outcome != 0) continue;  // upload only a bank received whole

    size_t before = ReadLog(log).size();
    s.Send("u");
    if (!s.WaitForText("Ready", 12)) return false;
    start = NowMicroseconds();
    s.Send(keys::kF10);
    outcome = WaitForOutcome(s, "All Patches Uploaded.", "MIDI Error!", 60000);
    bool good = outcome == 0;
    std::vector<LogLine> lines;
    if (good) {
      // Until the instrument has the last byte.
      auto deadline = Clock::now() + std::chrono::seconds(30);
      do {
        lines = ReadLog(log);
        if (lines.size() >= before + 100) break;
        usleep(2000);
      } while (Clock::now() < deadline);
      good = lines.size() == before + 100;
      for (int n = 0; good && n < 100; ++n) good = lines[before + n].hex == WriteLine(n);
    }
    if (good) {
      upload.ratios.push_back((lines.back().time - start) / 1e6 / kUploadWireSeconds);
    } else {
      ++upload.failures;
    }
    s.Send(" ");
    if (!s.WaitForText("Quit", 19)) return false;
  }
  Report("receive", delay, receive, runs);
  Report("upload", delay, upload, static_cast<int>(receive.ratios.size()));
  std::fflush(stdout);
  s.Send(keys::kEsc);
  s.Send("y");
  s.WaitForExit();
  // A failed run's log stays for a look at where it stopped.
  if (receive.failures + upload.failures == 0) std::remove(log.c_str());
  else std::printf("  log kept: %s\n", log.c_str());
  return true;
}

// An interface whose instrument never answers: the time from F10 to the error box.
void RunSilent(const std::string& program, const std::string& simulator, int runs) {
  SimulatorProcess sim(simulator, {"--stop-at", "0"});
  VtermSession s(program, {"--midi", sim.path()});
  if (!s.WaitForText("Welcome To The Prophet", 2)) return;
  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    s.Send("r");
    if (!s.WaitForText("Ready", 12)) return;
    int64_t start = NowMicroseconds();
    s.Send(keys::kF10);
    if (WaitForOutcome(s, "All Patches Received.", "Not Sys - Ex!", 10000) != 1) break;
    ms.push_back((NowMicroseconds() - start) / 1000.0);
    s.Send(" ");
    if (!s.WaitForText("Quit", 19)) return;
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty())
    std::printf("silent   DELAY   500  runs %2zu  error shown after F10: min %.1f ms  max %.1f ms\n",
                ms.size(), ms.front(), ms.back());
  s.Send(keys::kEsc);
  s.Send("y");
  s.WaitForExit();
}

}  // namespace

int main(int argc, char** argv) {
  std::string build = argc > 1 ? argv[1] : "build";
  int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  std::vector<int> delays;
  for (int i = 3; i < argc; ++i) delays.push_back(std::atoi(argv[i]));
  if (delays.empty()) delays = {1, 500};
  std::string program = build + "/tulvex", simulator = build + "/tulvex-p600sim";
  std::printf("readiness window %.1f ms\n", kReadinessWindowMicroseconds / 1000.0);
  for (int delay : delays) {
    if (delay == 0) {
      RunSilent(program, simulator, runs);
      continue;
    }
    if (!RunDelay(program, simulator, delay, runs))
      std::printf("DELAY %d: the session broke down\n", delay);
  }
  return 0;
}
