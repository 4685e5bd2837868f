// tulvex-library-soak: random keys through the headless backend into the library browser, on a
// library of 10,000 sounds, with the simulated instrument misbehaving in turns and Ctrl-Z and
// Ctrl-Y among the keys. It fails (exit 1, or a sanitizer's report) on a crash, a key wait that
// does not come back, a cursor off the screen, a library that SQLite or the journal's check finds
// damaged, or a change that is not in the journal: at the end every change is undone, which must
// give the library as it was before its import, and redone, which must give it as the keys left it.
//
//   build-asan/tulvex-library-soak [KEYS] [SEED]   (make soak-library: 1,000,000 keys, ASan and UBSan)
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "bank/patch_bank.h"
#include "interchange/bank_io.h"
#include "library/library.h"
#include "library/library_content.h"
#include "midi/backends/sim_backend.h"
#include "midi/backends/simulated_prophet.h"
#include "midi/midi_port.h"
#include "screens/common/screen_frame.h"
#include "screens/library/browser_help.h"
#include "screens/library/library_browser.h"
#include "soak_keys.h"
#include "ui/attributes.h"
#include "ui/help_service.h"
#include "ui/kit.h"
#include "ui/terminal.h"

namespace {

struct SoakEnded {};

constexpr int kBanks = 100;  // of 100 sounds each
std::atomic<uint64_t> keys_delivered{0};
std::atomic<bool> finished{false};

[[noreturn]] void Fail(const std::string& line) {
  std::fprintf(stderr, "tulvex-library-soak: %s after key %llu\n", line.c_str(),
               static_cast<unsigned long long>(keys_delivered.load()));
  std::exit(1);
}

class SoakTerminal : public ui::Terminal {
 public:
  SoakTerminal(uint32_t seed, uint64_t limit) : keys_(seed), random_(seed), limit_(limit) {}

  void Present(const ui::ScreenImage& screen) override {
    if (screen.cursor_row < 0 || screen.cursor_row >= ui::kScreenRows || screen.cursor_column < 0 ||
        screen.cursor_column >= ui::kScreenColumns)
      Fail("cursor at (" + std::to_string(screen.cursor_row) + ", " +
           std::to_string(screen.cursor_column) + ") outside the screen");
  }
  int ReadKey(int timeout_ms) override {
    if (keys_delivered.load() >= limit_) throw SoakEnded{};
    if (timeout_ms == 0 && !keys_.Chance(8)) return -1;
    keys_delivered.fetch_add(1);
    // Undo and redo as often as each other, so that the journal walks back and forth; the
    // search line cleared now and then, so that there are sounds to change.
    int roll = static_cast<int>(random_() % 100);
    if (roll < 3) {
      ++undos_;
      return key::kCtrlZ;
    }
    if (roll < 6) {
      ++redos_;
      return key::kCtrlY;
    }
    if (roll < 10) return key::kCtrlU;
    if (roll < 16) return kChanges[random_() % std::size(kChanges)];
    return keys_.Next();
  }
  void Beep() override {}
  bool HasColours() const override { return true; }
  void Shutdown(std::string_view) override {}

  uint64_t undos() const { return undos_; }
  uint64_t redos() const { return redos_; }

 private:
  static constexpr int kChanges[] = {key::kF2, key::kF3, key::kF4, key::kTab, key::kDown, key::kEnter};
  SoakKeys keys_;
  std::mt19937 random_;
  uint64_t limit_;
  uint64_t undos_ = 0, redos_ = 0;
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
    } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
      std::fprintf(stderr, "tulvex-library-soak: no key wait for 60 s after key %llu: a hang\n",
                   static_cast<unsigned long long>(now));
      std::_Exit(1);
    }
  }
}

// 10,000 different sounds in 100 bank files, named so that typed letters find some.
void WriteBanks(const std::filesystem::path& folder, uint32_t seed) {
  std::mt19937 random(seed);
  static const char* kWords[] = {"BRASS", "PAD", "BASS", "LEAD", "STRINGS", "SWEEP", "ORGAN", "BELL"};
  for (int b = 0; b < kBanks; ++b) {
    PatchBankData bank{};
    for (int n = 0; n < kPatchCount; ++n) {
      auto slot = static_cast<size_t>(n);
      for (uint8_t& byte : bank.records[slot]) byte = static_cast<uint8_t>(random());
      // The bank's number in the record's first two bytes keeps every sound apart.
      bank.records[slot][0] = static_cast<uint8_t>(b);
      bank.records[slot][1] = static_cast<uint8_t>(n);
      std::string name = std::string(kWords[random() % 8]) + " " + std::to_string(b * 100 + n);
      std::copy_n(name.begin(), std::min<size_t>(name.size(), kNameLength), bank.names[slot].begin());
    }
    std::string path = (folder / ("bank" + std::to_string(b) + ".TVX")).string();
    if (std::string problem = interchange::WriteBankFile(path, bank); !problem.empty())
      Fail(path + ": " + problem);
  }
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "(cannot be opened)";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
    result.clear();
    while (sqlite3_step(statement) == SQLITE_ROW)
      result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

int DoneEntries(library::Library& library) {
  std::string error;
  int done = 0;
  for (const library::JournalLine& line : library.Log(0, error)) done += line.undone ? 0 : 1;
  if (!error.empty()) Fail(error);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t limit = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 600;
  char pattern[] = "/tmp/tulvex-library-soak-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("no scratch folder");
  std::filesystem::path folder(pattern);
  std::error_code ignored;
  std::filesystem::copy_file(std::filesystem::path(TULVEX_SOURCE_DIR) / "data" / kBrowserHelpFile,
                             folder / kBrowserHelpFile, ignored);
  if (chdir(folder.c_str()) != 0) Fail("cannot work in the scratch folder");

  auto start = std::chrono::steady_clock::now();
  std::string library_path = (folder / "library.sqlite").string();
  std::string error;
  std::unique_ptr<library::Library> library =
      library::Library::Open(library_path, library::OpenMode::kCreate, error);
  if (!library) Fail(error);
  std::string before = library_test::LibraryContent(library_path, false);
  std::filesystem::create_directories(folder / "banks", ignored);
  WriteBanks(folder / "banks", seed);
  library::ImportSummary summary = library->Import({(folder / "banks").string()});
  if (!summary.ok() || summary.new_sounds != kBanks * kPatchCount)
    Fail("the import gave " + std::to_string(summary.new_sounds) + " sounds " + summary.error);
  double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  SimulatedProphet prophet;
  SimBackend cable(prophet, {.wire_rate = false, .waits = false});
  SetMidiBackend(&cable);
  SetPacingDelay(0);
  const SimulatedFaults kTurns[] = {{}, {.stop_from_program = 0}, {.dump_length = 10}, {.bad_first_byte = true}};

  SoakTerminal terminal(seed, limit);
  std::thread watchdog(Watchdog);
  start = std::chrono::steady_clock::now();
  int starts = 0;
  while (keys_delivered.load() < limit) {
    prophet.SetFaults(kTurns[static_cast<size_t>(starts) % std::size(kTurns)]);
    ++starts;
    try {
      ui::InitialiseVideo(terminal);
      ui::DefineHelp(kBrowserHelpFile, key::kF1, ui::kAttrTitle, ui::kAttrEntry, ui::kAttrNone,
                     ui::kAttrNone, ShadowOnOpen);
      RunLibraryBrowser(*library);
    } catch (const SoakEnded&) {
    }
  }
  finished = true;
  watchdog.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // The end: SQLite's check, the journal's, and every change in the journal.
  if (std::string integrity = IntegrityCheck(library_path); integrity != "ok")
    Fail("PRAGMA integrity_check: " + integrity);
  if (std::string fault = library->CheckJournal(); !fault.empty()) Fail(fault);
  std::string after = library_test::LibraryContent(library_path, false);
  int done = DoneEntries(*library);
  std::string journal_size = std::to_string(library->Log(0, error).size());
  auto undo_start = std::chrono::steady_clock::now();
  if (library::JournalStepResult undone = library->Undo(done); !undone.ok()) Fail(undone.error);
  double undo_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - undo_start).count();
  if (library_test::LibraryContent(library_path, false) != before)
    Fail("undoing all " + std::to_string(done) + " changes does not give the library before its import");
  if (library::JournalStepResult redone = library->Redo(done); !redone.ok()) Fail(redone.error);
  if (library_test::LibraryContent(library_path, false) != after)
    Fail("redoing them does not give the library the keys left");
  if (std::string fault = library->CheckJournal(); !fault.empty()) Fail(fault);

  std::printf("tulvex-library-soak: %llu keys in %.1f s (%.0f keys/s), %d browser starts, seed %u, "
              "on %d sounds (made in %.1f s): no crash, no hang\n",
              static_cast<unsigned long long>(keys_delivered.load()), seconds,
              keys_delivered.load() / seconds, starts, seed, kBanks * kPatchCount, made);
  std::printf("  %llu Ctrl-Z and %llu Ctrl-Y among them; %s journal entries, %d done\n",
              static_cast<unsigned long long>(terminal.undos()),
              static_cast<unsigned long long>(terminal.redos()), journal_size.c_str(), done);
  std::printf("  integrity_check ok, the journal's check clean; all %d undone in %.2f s to the "
              "library before its import, and redone to the library the keys left\n",
              done, undo_seconds);
  library.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
