// tulvex-library's browser in a pseudo-terminal over a library of 100,000 sounds: the time from
// a key to the last byte of the screen's answer, and the bytes each key sends.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "bank/field_conversion.h"
#include "bank/parameter_table.h"
#include "e2e/vterm_session.h"
#include "interchange/bank_io.h"
#include "library/library.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
const std::string kLibrary = std::string(TULVEX_BINARY_DIR) + "/bench-library-100k.sqlite";
constexpr int kBanks = 1000;

// 1,000 banks of 100 random sounds under names made of a few words, imported once and kept in
// the build tree for later runs.
void MakeLibraryOnce() {
  if (fs::exists(kLibrary)) return;
  const char* words[] = {"BRASS", "STRING", "PAD", "BASS", "LEAD", "SYNC", "BELL", "ORGAN",
                         "SWEEP", "FLUTE", "HORN", "PIANO", "CHOIR", "WIND", "SOFT", "DARK"};
  std::mt19937 random(600);
  fs::path folder = fs::temp_directory_path() / ("tulvex-bench-banks-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (int b = 0; b < kBanks; ++b) {
    PatchBankData bank{};
    for (int n = 0; n < kPatchCount; ++n) {
      ParameterSet values{};
      for (int p = 0; p < kParameterCount; ++p)
        values[static_cast<size_t>(p)] = static_cast<uint8_t>(
            random() % static_cast<unsigned>(ParameterTable[static_cast<size_t>(p)].maximum + 1));
      bank.records[static_cast<size_t>(n)] = PackRecord(values);
      std::string name = std::string(words[random() % 16]) + " " + std::to_string(random() % 100);
      name.resize(std::min<size_t>(name.size(), kNameLength));
      std::copy(name.begin(), name.end(), bank.names[static_cast<size_t>(n)].begin());
    }
    interchange::WriteBankFile((folder / ("bank" + std::to_string(b) + ".TVX")).string(), bank);
  }
  std::string error;
  auto library = library::Library::Open(kLibrary, library::OpenMode::kCreate, error);
  if (library) library->Import({folder.string()});
  fs::remove_all(folder);
}

// Sends `key` and reads until the program has been silent for `quiet_ms`; the time to the last
// byte read, and the bytes. A key slower than `quiet_ms` to answer reads as 0.
double KeyToLastByte(VtermSession& session, const std::string& key, size_t& bytes, int quiet_ms = 150) {
  session.TakeWrittenCount();
  auto sent = Clock::now();
  session.Send(key);
  auto last = sent;
  bytes = 0;
  while (Clock::now() - last < std::chrono::milliseconds(quiet_ms)) {
    session.Pump(1);
    if (size_t written = session.TakeWrittenCount()) {
      bytes += written;
      last = Clock::now();
    }
  }
  return std::chrono::duration<double>(last - sent).count();
}

void RunKeys(benchmark::State& state, const std::vector<std::string>& keys, int rows = 25,
             int columns = 80, const std::vector<std::string>& setup = {}, const std::string& ready = "") {
  MakeLibraryOnce();
  VtermSession session(kProgram, {"--library", kLibrary, "--midi", "none"}, rows, columns);
  if (!session.WaitForText("sounds", -1, 20000)) {
    state.SkipWithError("the browser did not start");
    return;
  }
  session.Pump(200);
  for (const std::string& key : setup) {
    session.Send(key);
    session.Pump(50);
  }
  if (!ready.empty() && !session.WaitForText(ready, -1, 20000)) {
    state.SkipWithError("the keys before the measured ones did not open their view");
    return;
  }
  session.Pump(200);
  size_t total = 0, count = 0;
  for (auto _ : state) {
    size_t bytes = 0;
    state.SetIterationTime(KeyToLastByte(session, keys[count % keys.size()], bytes));
    total += bytes;
    ++count;
  }
  state.counters["bytes_per_key"] = static_cast<double>(total) / static_cast<double>(count);
  session.Send("\x1b[21~");  // F10
  session.WaitForExit();
}

// Typing "bra" and taking it back again: each key a new search of the 100,000 sounds.
void BM_LibraryTypedLetter(benchmark::State& state) {
  RunKeys(state, {"b", "r", "a", "\x7f", "\x7f", "\x7f"});
}
BENCHMARK(BM_LibraryTypedLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The same on a terminal of 40 x 120, the browser using all of it: 28 list lines, wider columns.
void BM_LibraryTypedLetterLarge(benchmark::State& state) {
  RunKeys(state, {"b", "r", "a", "\x7f", "\x7f", "\x7f"}, 40, 120);
}
BENCHMARK(BM_LibraryTypedLetterLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// A parameter range typed after a word.
void BM_LibraryTypedRange(benchmark::State& state) {
  RunKeys(state, {"c", "u", "t", "o", "f", "f", ":", "1", "0", "0", ".", ".",
                  "\x7f", "\x7f", "\x7f", "\x7f", "\x7f", "\x7f", "\x7f", "\x7f", "\x7f", "\x7f",
                  "\x7f", "\x7f"});
}
BENCHMARK(BM_LibraryTypedRange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(48);

// The bar one sound down and up again in the whole list.
void BM_LibraryBarMove(benchmark::State& state) { RunKeys(state, {"\x1b[B", "\x1b[A"}); }
BENCHMARK(BM_LibraryBarMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_LibraryBarMoveLarge(benchmark::State& state) {
  RunKeys(state, {"\x1b[B", "\x1b[A"}, 40, 120);
}
BENCHMARK(BM_LibraryBarMoveLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The compare view opened (Alt-C) on two marked sounds: the time to its last byte. Esc closes it
// again between the timed keys, out of the figure (a lone Esc waits out the terminal's Esc delay).
void BM_LibraryCompareViewOpens(benchmark::State& state) {
  MakeLibraryOnce();
  VtermSession session(kProgram, {"--library", kLibrary, "--midi", "none"});
  if (!session.WaitForText("sounds", -1, 20000)) {
    state.SkipWithError("the browser did not start");
    return;
  }
  session.Send("\t\t");
  if (!session.WaitForText("2 marked", -1, 5000)) {
    state.SkipWithError("the marks were not made");
    return;
  }
  session.Pump(200);
  size_t total = 0, count = 0;
  for (auto _ : state) {
    size_t bytes = 0;
    state.SetIterationTime(KeyToLastByte(session, "\x1b" "c", bytes));
    total += bytes;
    ++count;
    size_t ignored = 0;
    KeyToLastByte(session, "\x1b", ignored);
  }
  state.counters["bytes_per_key"] = static_cast<double>(total) / static_cast<double>(count);
  session.Send("\x1b[21~");  // F10
  session.WaitForExit();
}
BENCHMARK(BM_LibraryCompareViewOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The breeding view on two marked sounds: each g a new generation bred, ranked and drawn (8
// children on 80 x 25, 16 on 40 x 120).
void BM_LibraryBreedingGeneration(benchmark::State& state) {
  RunKeys(state, {"g"}, 25, 80, {"\t", "\t", "\x1b" "b"}, "Generation 1");
}
BENCHMARK(BM_LibraryBreedingGeneration)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_LibraryBreedingGenerationLarge(benchmark::State& state) {
  RunKeys(state, {"g"}, 40, 120, {"\t", "\t", "\x1b" "b"}, "Generation 1");
}
BENCHMARK(BM_LibraryBreedingGenerationLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// End on the whole list, each time after a new search (a blank typed and taken back, not
// timed) so that every End is a first one: the last of 100,000 sounds to be found.
void BM_LibraryFirstEnd(benchmark::State& state) {
  MakeLibraryOnce();
  VtermSession session(kProgram, {"--library", kLibrary, "--midi", "none"}, 25, 80);
  if (!session.WaitForText("sounds", -1, 20000)) {
    state.SkipWithError("the browser did not start");
    return;
  }
  session.Pump(200);
  size_t bytes = 0;
  for (auto _ : state) {
    KeyToLastByte(session, " ", bytes);
    KeyToLastByte(session, "\x7f", bytes);
    state.SetIterationTime(KeyToLastByte(session, "\x1b[F", bytes, 1000));
  }
  session.Send("\x1b[21~");  // F10
  session.WaitForExit();
}
BENCHMARK(BM_LibraryFirstEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The search line's editing keys on "bra pad": the cursor moved (Left, Right, Ctrl-A, Ctrl-E:
// no new search), then cuts that search again (Ctrl-W, Ctrl-K, Ctrl-U) and the line typed back.
void BM_LibraryLineKeys(benchmark::State& state) {
  RunKeys(state, {"b", "r", "a", " ", "p", "a", "d", "\x1b[D", "\x1b[C", "\x01", "\x05", "\x17",
                  "\x01", "\x0b", "p", "a", "d", "\x1b[D", "\x15", "\x05", "\x17"});
}
BENCHMARK(BM_LibraryLineKeys)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(42);

// The order key round its five orders of the whole list (Ctrl-S), each a new search.
void BM_LibrarySortKey(benchmark::State& state) { RunKeys(state, {"\x13"}); }
BENCHMARK(BM_LibrarySortKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The history: a search, the bar down and up again (keeping it), then Ctrl-P and Ctrl-N over
// the whole list and "pad".
void BM_LibraryHistory(benchmark::State& state) {
  RunKeys(state, {"p", "a", "d", "\x1b[B", "\x1b[A", "\x15", "\x10", "\x0e", "\x10", "\x0e"});
}
BENCHMARK(BM_LibraryHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Every sighting in its box (Ctrl-O) and closed again (Enter: Esc would wait out the time that
// tells it from a key's sequence), and the whole screen drawn again (Ctrl-L).
void BM_LibrarySightingsAndRedraw(benchmark::State& state) { RunKeys(state, {"\x0f", "\r", "\x0c"}); }
BENCHMARK(BM_LibrarySightingsAndRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Likeness from the bar (F5: the distance column) and back to the whole list (Ctrl-U).
void BM_LibraryLikeness(benchmark::State& state) { RunKeys(state, {"\x1b[15~", "\x15"}); }
BENCHMARK(BM_LibraryLikeness)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
