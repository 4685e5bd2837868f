// Typing in a form field: CPU time and bytes sent to the terminal per keystroke.
//
// FormKeystrokeInProcess: the form and the kit alone, on a terminal double that takes the
// screen model as it is presented (no device output).
// FormKeystrokeThroughTerminal: the patch editor on the real ncurses terminal in a
// pseudo-terminal; bytes are what it writes there, CPU is the child's user + system time for N
// keystrokes less that of the same run without them. The second argument is the pause in
// milliseconds after each key's echo: 0 types as fast as the program answers, 40 as a person
// types (longer than a frame, so every key is shown on its own).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bank/patch_bank.h"
#include "screens/editor/patch_editor.h"
#include "ui/terminal/curses_terminal.h"
#include "ui/form.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {


// Keys: ten letters then Home, each round one letter further on; the form ends when the
// benchmark is done.
class TypingTerminal : public ui::Terminal {
 public:
  explicit TypingTerminal(benchmark::State& state) : state_(state) {}
  void Present(const ui::ScreenImage& screen) override { benchmark::DoNotOptimize(&screen); }
  int ReadKey(int timeout_ms) override {
    if (timeout_ms == 0) return -1;
    if (!state_.KeepRunning()) return key::kCtrlEnter;
    int step = count_ % 11, round = count_ / 11;
    ++count_;
    return step == 10 ? key::kHome
                      : key::ForCharacter(static_cast<unsigned char>('A' + (step + round) % 26));
  }
  void Beep() override {}
  bool HasColours() const override { return true; }
  void Shutdown(std::string_view) override {}

 private:
  benchmark::State& state_;
  int count_ = 0;
};

void FormKeystrokeInProcess(benchmark::State& state) {
  TypingTerminal terminal(state);
  ui::InitialiseVideo(terminal);
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  char name[11] = "Patch 3";
  char value[4] = " 12";
  ui::Form form;
  form.Begin(3, 64);
  form.AddField(4, 9, name, "XXXXXXXXXX", ui::kConversionNone, ui::kOpenWithText, nullptr, 39);
  form.AddField(8, 22, value, "%%%", ui::kConversionNumeric, ui::kOpenWithText, nullptr, 1);
  form.Read();
}
BENCHMARK(FormKeystrokeInProcess);

// The editor in a pseudo-terminal, `keystrokes` letters typed into the name field of patch 3
// (with a Home, not counted, before every ten).
struct TerminalRun {
  double cpu_seconds = 0;
  size_t bytes_typing = 0;
  bool ok = false;
};

// Reads what the child writes until `text` has appeared (or, with an empty text, until it has
// been quiet for `quiet_ms`); gives the bytes read.
size_t ReadUntil(int master, const std::string& text, int quiet_ms, std::string& seen) {
  size_t count = 0;
  for (;;) {
    if (!text.empty() && seen.find(text) != std::string::npos) return count;
    pollfd fd{master, POLLIN, 0};
    int ready = poll(&fd, 1, text.empty() ? quiet_ms : 3000);
    if (ready <= 0) return count;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return count;
    count += static_cast<size_t>(n);
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.size() > 65536) seen.erase(0, seen.size() - 1024);
  }
}

TerminalRun RunEditor(int keystrokes, int pause_ms) {
  TerminalRun run;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return run;
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (int n = 0; n < kPatchCount; ++n) {
      std::string name = "Patch " + std::to_string(n);
      std::memcpy(PatchBank.names[n].data(), name.data(), name.size());
    }
    std::string error;
    auto terminal = ui::CursesTerminal::Open(error);
    if (!terminal) _exit(2);
    ui::InitialiseVideo(*terminal);
    PatchEditor();
    terminal->Shutdown("");
    _exit(0);
  }
  std::string seen;
  ReadUntil(master, "Patch Number", 0, seen);
  (void)!write(master, "3\r", 2);
  ReadUntil(master, "Parameter Screen", 0, seen);
  ReadUntil(master, "", 100, seen);
  for (int i = 0; i < keystrokes; ++i) {
    // Each round of ten starts one letter further on, so that every key changes its cell.
    char ch = static_cast<char>('A' + (i + i / 10) % 26);
    if (i % 10 == 0) (void)!write(master, "\x1bOH", 3);  // Home (keypad mode), not counted
    if (i % 10 == 0) ReadUntil(master, "", 20, seen);
    (void)!write(master, &ch, 1);
    pollfd fd{master, POLLIN, 0};
    poll(&fd, 1, 1000);  // the echo
    run.bytes_typing += ReadUntil(master, "", 3, seen);
    if (pause_ms > 0) run.bytes_typing += ReadUntil(master, "", pause_ms, seen);
  }
  (void)!write(master, "\x1b", 1);
  ReadUntil(master, "", 200, seen);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    run.ok = true;
    run.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
  }
  close(master);
  return run;
}

void FormKeystrokeThroughTerminal(benchmark::State& state) {
  const int keystrokes = static_cast<int>(state.range(0));
  const int pause_ms = static_cast<int>(state.range(1));
  TerminalRun base, typed;
  for (auto _ : state) {
    base = RunEditor(0, 0);
    typed = RunEditor(keystrokes, pause_ms);
  }
  if (!base.ok || !typed.ok) {
    state.SkipWithError("the editor did not run in the pseudo-terminal");
    return;
  }
  state.counters["bytes_per_key"] = static_cast<double>(typed.bytes_typing) / keystrokes;
  state.counters["cpu_ms_per_key"] = (typed.cpu_seconds - base.cpu_seconds) * 1000.0 / keystrokes;
}
BENCHMARK(FormKeystrokeThroughTerminal)
    ->Args({1000, 0})
    ->Args({200, 40})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
