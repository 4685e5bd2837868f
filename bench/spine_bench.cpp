// The program in a pseudo-terminal: time to the first complete frame, and the bytes one move of
// the menu bar sends to the terminal.
#include <benchmark/benchmark.h>

#include <chrono>

#include "e2e/vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";

void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    VtermSession session(kProgram, {"--midi", "none"});
    // The menu's last item is drawn last: the first frame is complete when it shows. The screen
    // is looked at after every read, so the figure is the program's and not a polling step's.
    auto deadline = start + std::chrono::seconds(5);
    while (session.Row(19).find("Quit") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      session.Pump(0);
    auto elapsed = std::chrono::steady_clock::now() - start;
    if (session.Row(19).find("Quit") == std::string::npos) state.SkipWithError("no start screen");
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BarMoveBytes(benchmark::State& state) {
  VtermSession session(kProgram, {"--midi", "none"});
  session.WaitForText("Quit", 19, 5000);
  session.Pump(100);
  size_t total = 0, moves = 0;
  session.TakeWrittenCount();
  for (auto _ : state) {
    session.Send(moves % 2 == 0 ? keys::kDown : keys::kUp);
    session.Pump(30);
    total += session.TakeWrittenCount();
    ++moves;
  }
  state.counters["bytes_per_move"] = static_cast<double>(total) / static_cast<double>(moves);
}
BENCHMARK(BM_BarMoveBytes)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
