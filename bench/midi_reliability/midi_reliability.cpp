// tulvex-midi-bench: full bank receives and uploads of build/tulvex against build/tulvex-p600sim
// through a pseudo-terminal at the MIDI rate, timed as a ratio to the wire time of the bytes
// moved, with the failures counted and the program's CPU time per upload; the time to the error
// box with a silent instrument; start-up and quit with a device against --midi none. Run by
// scripts/bench-midi.sh; not a test.
//
// Usage: tulvex-midi-bench BUILD RUNS [--rt] [--sim OPTION]... CASE...
//   CASE: a DELAY (receives and uploads), "silent" or "startup".
//   --rt: the simulator runs at real-time priority (chrt -f 50), --sim: an option for it.
// Besides the readable lines it prints "@ NAME VALUE" lines that the script gathers into its table.
// Exits 1 when a session broke down; the processes it starts die with it.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/simulator_process.h"
#include "e2e/vterm_session.h"
#include "midi/backends/simulated_prophet.h"
#include "midi/midi_port.h"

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

// How the simulator is started: its options, and whether at real-time priority.
struct SimulatorSetup {
  std::string program;
  std::vector<std::string> options;
  bool real_time = false;
};

SimulatorProcess StartSimulator(const SimulatorSetup& setup, std::vector<std::string> arguments) {
  for (const std::string& o : setup.options) arguments.push_back(o);
  if (!setup.real_time) return SimulatorProcess(setup.program, arguments);
  std::vector<std::string> with_priority = {"-f", "50", setup.program};
  with_priority.insert(with_priority.end(), arguments.begin(), arguments.end());
  return SimulatorProcess("/usr/bin/chrt", with_priority);
}

// The pid of this process's child running `name` (the program inside the session).
pid_t ChildNamed(const std::string& name) {
  std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
  for (pid_t pid; children >> pid;) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string line;
    if (std::getline(comm, line) && line == name) return pid;
  }
  return -1;
}

// CPU time the process has run, in seconds (scheduler statistics, nanoseconds).
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = 0;
  in >> ns;
  return static_cast<double>(ns) / 1e9;
}

void Figure(const std::string& name, double value) { std::printf("@ %s %.4f\n", name.c_str(), value); }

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
  std::vector<double> cpu_shares;  // CPU time over wall time, uploads only
  int failures = 0;
};

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

void Report(const char* what, int delay, const Figures& f, int runs) {
  std::vector<double> r = f.ratios;
  std::sort(r.begin(), r.end());
  std::string key = std::string(what) + "." + std::to_string(delay);
  Figure(key + ".runs", runs);
  Figure(key + ".failures", f.failures);
  if (r.empty()) {
    std::printf("%-8s DELAY %5d  runs %2d  failures %2d\n", what, delay, runs, f.failures);
    return;
  }
  std::printf("%-8s DELAY %5d  runs %2d  failures %2d  ratio min %.3f  mean %.3f  max %.3f", what,
              delay, runs, f.failures, r.front(), Mean(r), r.back());
  if (!f.cpu_shares.empty()) std::printf("  CPU %.0f %% of wall", 100 * Mean(f.cpu_shares));
  std::printf("\n");
  Figure(key + ".mean", Mean(r));
  Figure(key + ".max", r.back());
  if (!f.cpu_shares.empty()) Figure(key + ".cpu", Mean(f.cpu_shares));
}

// Receives and uploads `runs` times in one program run; false when the session broke down.
bool RunDelay(const std::string& program, const SimulatorSetup& simulator, int delay, int runs) {
  std::string log = "/tmp/tulvex-midi-bench-" + std::to_string(getpid()) + ".log";
  SimulatorProcess sim = StartSimulator(simulator, {"--log", log, "--log-times"});
  if (sim.path().empty()) return false;
  VtermSession s(program, {"--midi", sim.path(), std::to_string(delay)});
  if (!s.WaitForText("Welcome To The Prophet", 2)) return false;
  pid_t tulvex = ChildNamed("tulvex");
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
    double cpu_before = CpuSeconds(tulvex);
    start = NowMicroseconds();
    s.Send(keys::kF10);
    outcome = WaitForOutcome(s, "All Patches Uploaded.", "MIDI Error!", 60000);
    double wall = (NowMicroseconds() - start) / 1e6;
    double cpu = CpuSeconds(tulvex) - cpu_before;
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
      if (tulvex > 0 && wall > 0) upload.cpu_shares.push_back(cpu / wall);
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
void RunSilent(const std::string& program, const SimulatorSetup& simulator, int runs) {
  SimulatorProcess sim = StartSimulator(simulator, {"--stop-at", "0"});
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
  if (!ms.empty()) {
    std::printf("silent   DELAY   500  runs %2zu  error shown after F10: min %.1f ms  max %.1f ms\n",
                ms.size(), ms.front(), ms.back());
    Figure("silent.max_ms", ms.back());
  }
  s.Send(keys::kEsc);
  s.Send("y");
  s.WaitForExit();
}


// Time to the first complete frame (looked at after every read) and from "y" at the quit prompt
// to the end of the program, in milliseconds, with the given --midi setting.
bool StartAndQuit(const std::string& program, const std::string& midi, double& start_ms,
                  double& quit_ms) {
  int64_t begin = NowMicroseconds();
  VtermSession s(program, {"--midi", midi});
  // The menu's last item is drawn last: the first frame is complete when it shows.
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (s.Row(19).find("Quit") == std::string::npos) {
    if (Clock::now() > deadline) return false;
    s.Pump(0);
  }
  start_ms = (NowMicroseconds() - begin) / 1000.0;
  s.Send(keys::kEsc);
  if (!s.WaitForText("Quit The Program?", 12)) return false;
  begin = NowMicroseconds();
  s.Send("y");
  if (s.WaitForExit(5000) < 0) return false;
  quit_ms = (NowMicroseconds() - begin) / 1000.0;
  return true;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void RunStartup(const std::string& program, const SimulatorSetup& simulator, int runs) {
  SimulatorProcess sim = StartSimulator(simulator, {});
  std::vector<double> start_none, quit_none, start_device, quit_device;
  for (int run = 0; run < runs; ++run) {
    double start = 0, quit = 0;
    if (StartAndQuit(program, "none", start, quit)) {
      start_none.push_back(start);
      quit_none.push_back(quit);
    }
    if (StartAndQuit(program, sim.path(), start, quit)) {
      start_device.push_back(start);
      quit_device.push_back(quit);
    }
  }
  std::printf("start-up median: --midi none %.1f ms, with a device %.1f ms; quit: %.1f ms, %.1f ms\n",
              Median(start_none), Median(start_device), Median(quit_none), Median(quit_device));
  Figure("startup.none_ms", Median(start_none));
  Figure("startup.device_ms", Median(start_device));
  Figure("quit.none_ms", Median(quit_none));
  Figure("quit.device_ms", Median(quit_device));
}

}  // namespace

int main(int argc, char** argv) {
  std::string build = argc > 1 ? argv[1] : "build";
  int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  std::string program = build + "/tulvex";
  SimulatorSetup simulator{build + "/tulvex-p600sim", {}, false};
  std::vector<std::string> cases;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rt") {
      simulator.real_time = true;
    } else if (a == "--sim" && i + 1 < argc) {
      std::istringstream words(argv[++i]);
      for (std::string w; words >> w;) simulator.options.push_back(w);
    } else {
      cases.push_back(a);
    }
  }
  if (cases.empty()) cases = {"1", "500"};
  std::printf("readiness window %.1f ms\n", kReadinessWindowMicroseconds / 1000.0);
  int status = 0;
  for (const std::string& c : cases) {
    if (c == "silent" || c == "0") {
      RunSilent(program, simulator, runs);
    } else if (c == "startup") {
      RunStartup(program, simulator, runs);
    } else if (!RunDelay(program, simulator, std::atoi(c.c_str()), runs)) {
      std::printf("DELAY %s: the session broke down\n", c.c_str());
      Figure("delay" + c + ".broken", 1);
      status = 1;
    }
    std::fflush(stdout);
  }
  return status;
}
