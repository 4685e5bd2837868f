// tulvex-soak: random keys through the headless backend across every screen, with the simulated
// instrument misbehaving in turns. It fails (exit 1, or a sanitizer's report) on a crash, a key
// wait that does not come back, or a screen that leaves the 25 x 80 model.
//
//   build-asan/tulvex-soak [KEYS] [SEED]      (make soak: 1,000,000 keys under ASan and UBSan)
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "app/program_exit.h"
#include "app/startup.h"
#include "midi/midi_port.h"
#include "midi/backends/sim_backend.h"
#include "midi/backends/simulated_prophet.h"
#include "print/destinations/printer_destination.h"
#include "soak_keys.h"
#include "ui/graphics_presenter.h"
#include "support/headless_terminal.h"
#include "ui/kit.h"
#include "ui/terminal.h"

namespace {

struct SoakEnded {};

std::atomic<uint64_t> keys_delivered{0};
std::atomic<bool> finished{false};

// Shows nothing and keeps nothing: the soak only needs the graph to be drawn.
class DiscardingGraphics : public ui::GraphicsPresenter {
 public:
  void Show(const ui::GraphicsImage&) override {}
  void Hide() override {}
};

class SoakTerminal : public ui::Terminal {
 public:
  SoakTerminal(SoakKeys& keys, uint64_t limit) : keys_(keys), limit_(limit) {}

  void Present(const ui::ScreenImage& screen) override {
    if (screen.cursor_row < 0 || screen.cursor_row >= ui::kScreenRows || screen.cursor_column < 0 ||
        screen.cursor_column >= ui::kScreenColumns) {
      std::fprintf(stderr, "tulvex-soak: cursor at (%d, %d) outside the screen after key %llu\n",
                   screen.cursor_row, screen.cursor_column,
                   static_cast<unsigned long long>(keys_delivered.load()));
      std::exit(1);
    }
  }
  int ReadKey(int timeout_ms) override {
    if (keys_delivered.load() >= limit_) throw SoakEnded{};
    if (timeout_ms == 0) {
      // Now and then a key is already waiting when the program looks (a discard throws it away).
      if (keys_.Chance(8)) return Next();
      return -1;
    }
    return Next();
  }
  void Beep() override {}
  bool HasColours() const override { return colours_; }
  void Shutdown(std::string_view) override {}
  ui::GraphicsPresenter* Graphics() override { return colours_ ? &graphics_ : nullptr; }
  void SetColours(bool colours) { colours_ = colours; }

 private:
  int Next() {
    keys_delivered.fetch_add(1);
    CountScreen();
    return keys_.Next();
  }
  // Which screen waits for the key: the title between "<<<" and ">>>" on the top row, if any.
  void CountScreen() {
    std::string top = ui::RowText(ui::CurrentScreen(), 0);
    size_t open = top.find("<<< "), close = top.find(" >>>");
    std::string name = open != std::string::npos && close != std::string::npos && close > open
                           ? top.substr(open + 4, close - open - 4)
                           : "(main menu, prompts, graph)";
    ++screens_[name];
  }

 public:
  const std::map<std::string, uint64_t>& screens() const { return screens_; }

 private:
  SoakKeys& keys_;
 public:
  const SoakKeys& keys() const { return keys_; }
 private:
  uint64_t limit_;
  bool colours_ = true;
  DiscardingGraphics graphics_;
  std::map<std::string, uint64_t> screens_;
};

// The misbehaviours the instrument takes in turns, each for a stretch of keys.
struct Misbehaviour {
  const char* name;
  SimulatedFaults faults;
  bool flood;
};

const Misbehaviour kTurns[] = {
    {"well", {}, false},
    {"silent", {.stop_from_program = 0}, false},
    {"short dumps", {.dump_length = 10}, false},
    {"long dumps", {.dump_length = kMaxDumpLength}, false},
    {"silent from 40", {.stop_from_program = 40}, false},
    {"wrong program", {.program_offset = 1}, false},
    {"bad first byte", {.bad_first_byte = true}, false},
    {"flood", {}, true},
};

// In front of the simulated cable: with the flood on, a noise byte (what a bad serial line
// gives) is waiting at most looks, so every drain and every answer meets a stream it did not
// ask for.
class FloodingBackend : public MidiBackend {
 public:
  explicit FloodingBackend(MidiBackend& inner) : inner_(inner) {}
  void SetFlood(bool on) { flood_ = on; }
  DeviceError Write(std::span<const uint8_t> bytes, int64_t deadline_us) override {
    return inner_.Write(bytes, deadline_us);
  }
  ByteRead ReadByte(int64_t deadline_us) override {
    if (Noise() && !inner_.ByteWaiting()) return {static_cast<int>((reads_ * 37u) & 0xFF), {}};
    return inner_.ReadByte(deadline_us);
  }
  bool ByteWaiting() override { return Noise() || inner_.ByteWaiting(); }
  DeviceError WaitUntilSent(int64_t deadline_us) override { return inner_.WaitUntilSent(deadline_us); }

 private:
  bool Noise() { return flood_ && (++reads_ % 3) != 0; }
  MidiBackend& inner_;
  bool flood_ = false;
  unsigned reads_ = 0;
};

void Watchdog() {
  uint64_t last = keys_delivered.load();
  auto since = std::chrono::steady_clock::now();
  while (!finished.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    uint64_t now = keys_delivered.load();
    if (now != last) {
      last = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(30)) {
      std::fprintf(stderr, "tulvex-soak: no key wait for 30 s after key %llu: a hang\n",
                   static_cast<unsigned long long>(now));
      std::_Exit(1);
    }
  }
}

// A scratch folder with the help file and a bank file, so Load, Save and F1 have work to do.
std::filesystem::path PrepareFolder() {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/tulvex-soak-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) {
    std::perror("tulvex-soak: mkdtemp");
    std::exit(1);
  }
  fs::path folder(made);
  std::error_code ignored;
  fs::copy_file(fs::path(TULVEX_SOURCE_DIR) / "data" / "TULVEX.HLP", folder / "TULVEX.HLP", ignored);
  fs::create_directory(folder / "sub", ignored);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t limit = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 600;
  std::filesystem::path folder = PrepareFolder();
  if (chdir(folder.c_str()) != 0) return 1;

  SimulatedProphet prophet;
  SimBackend cable(prophet, {.wire_rate = false, .waits = false});
  FloodingBackend registers(cable);
  SetMidiBackend(&registers);
  ConfigurePrinter("/dev/null");

  SoakKeys keys(seed);
  SoakTerminal terminal(keys, limit);
  SetProgramEnding([](int) { throw SoakEnded{}; });
  std::thread watchdog(Watchdog);

  auto start = std::chrono::steady_clock::now();
  const uint64_t kTurnKeys = 20000;
  int starts = 0;
  size_t turn = 0;
  while (keys_delivered.load() < limit) {
    turn = keys_delivered.load() / kTurnKeys;
    const Misbehaviour& m = kTurns[turn % std::size(kTurns)];
    prophet.SetFaults(m.faults);
    registers.SetFlood(m.flood);
    terminal.SetColours(turn % 5 != 4);
    uint64_t turn_end = (turn + 1) * kTurnKeys;
    ++starts;
    try {
      StartUp(terminal, 1);
      while (keys_delivered.load() < turn_end) MainMenu();
    } catch (const SoakEnded&) {
    }
  }
  finished = true;
  watchdog.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("tulvex-soak: %llu keys in %.1f s (%.0f keys/s), %d program starts, %zu turns of the "
              "instrument, seed %u: no crash, no hang, every screen within 25 x 80\n",
              static_cast<unsigned long long>(keys_delivered.load()), seconds,
              keys_delivered.load() / seconds, starts, turn, seed);
  std::printf("  %llu byte runs swallowed by the key decoder (broken sequences, Alt keys)\n",
              static_cast<unsigned long long>(terminal.keys().swallowed()));
  for (const auto& [name, count] : terminal.screens())
    std::printf("  %9llu keys at %s\n", static_cast<unsigned long long>(count), name.c_str());
  std::filesystem::remove_all(folder);
  return 0;
}
