#pragma once
// The library browser on the headless terminal: a small library made from hand-made sounds in a
// temporary folder, and the simulated instrument answering at once.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bank/field_conversion.h"
#include "bank/patch_bank.h"
#include "interchange/bank_io.h"
#include "library/library.h"
#include "midi/backends/none_backend.h"
#include "midi/backends/sim_backend.h"
#include "midi/midi_port.h"
#include "screens/library/library_browser.h"
#include "support/headless_fixture.h"

struct HandMadeSound {
  std::string name;
  ParameterSet values;
};

// A sound whose every parameter is `level` scaled to its range, with the cutoff (index 25) at
// `cutoff`: sounds with near levels are near in likeness.
inline ParameterSet Levels(int level, int cutoff = 64) {
  static const int kMaximum[kParameterCount] = {15, 127, 1, 1, 1, 15, 1, 31, 1, 1, 1, 63, 1,
                                                1,  1,   1, 127, 63, 127, 1, 1, 1, 127, 63, 15,
                                                127, 63, 15, 1, 1, 15, 15, 15, 15, 15, 15, 15, 15};
  ParameterSet values{};
  for (int i = 0; i < kParameterCount; ++i)
    values[static_cast<size_t>(i)] = static_cast<uint8_t>(kMaximum[i] * level / 100);
  values[25] = static_cast<uint8_t>(cutoff);
  return values;
}

class BrowserTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    char pattern[] = "/tmp/tulvex-browser-XXXXXX";
    folder = mkdtemp(pattern);
    SetPacingDelay(0);
    SetMidiBackend(&interface);
  }
  void TearDown() override {
    SetMidiBackend(nullptr);
    library.reset();
    std::filesystem::remove_all(folder);
    HeadlessTest::TearDown();
  }

  // The sounds in one bank file, imported into a new library.
  void MakeLibrary(const std::vector<HandMadeSound>& sounds) {
    PatchBankData bank{};
    for (size_t n = 0; n < sounds.size(); ++n) {
      bank.records[n] = PackRecord(sounds[n].values);
      std::copy_n(sounds[n].name.begin(), std::min<size_t>(sounds[n].name.size(), kNameLength),
                  bank.names[n].begin());
    }
    interchange::PatchSet held;
    for (size_t n = 0; n < sounds.size(); ++n) held.set(n);
    std::string bank_path = folder + "/sounds.syx";
    ASSERT_EQ(interchange::WriteBankFile(folder + "/sounds.json", bank, held), "");
    std::string error;
    library = library::Library::Open(folder + "/library.sqlite", library::OpenMode::kCreate, error);
    ASSERT_TRUE(library) << error;
    library::ImportSummary summary = library->Import({folder + "/sounds.json"});
    ASSERT_TRUE(summary.ok()) << summary.error;
  }
  // Twenty-five sounds: BRASS 1 to 5, STRINGS 1 to 5, PAD 1 to 5, BASS 1 to 5, LEAD 1 to 5, each
  // family's levels close together and far from the others'.
  void MakeFamilies() {
    std::vector<HandMadeSound> sounds;
    const char* families[] = {"BRASS", "STRINGS", "PAD", "BASS", "LEAD"};
    for (int f = 0; f < 5; ++f)
      for (int k = 1; k <= 5; ++k)
        sounds.push_back({std::string(families[f]) + " " + std::to_string(k),
                          Levels(f * 20 + k, 10 * f + k)});
    MakeLibrary(sounds);
  }

  bool RunBrowser() {
    return Run([&] { RunLibraryBrowser(*library); });
  }

  // The screen after the first `keys` scripted keys of the last run (all of them: the screen now).
  const ui::ScreenImage& After(size_t keys) const {
    return keys < terminal.frames().size() ? terminal.frames()[keys] : ui::CurrentScreen();
  }
  // Inside the browser's frame: window rows and columns are one more on the screen.
  static std::string At(const ui::ScreenImage& screen, int row, int column, int length) {
    return Text(screen, row + 1, column + 1, length);
  }
  std::string At(int row, int column, int length) const {
    return At(ui::CurrentScreen(), row, column, length);
  }
  // The name column of list line `line` (0 the first shown).
  std::string ListName(int line) const { return At(2 + line, 11, 10); }
  static std::vector<std::string> ListNames(const ui::ScreenImage& screen) {
    std::vector<std::string> names;
    for (int line = 0; line < 13; ++line) {
      std::string name = At(screen, 2 + line, 11, 10);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (!name.empty()) names.push_back(name);
    }
    return names;
  }
  std::vector<std::string> ListNames() const { return ListNames(ui::CurrentScreen()); }
  static std::string Status(const ui::ScreenImage& screen) { return At(screen, 22, 0, 78); }
  std::string Status() const { return Status(ui::CurrentScreen()); }
  int BarLine() const {
    for (int line = 0; line < 13; ++line)
      if (Attribute(3 + line, 3) == 52) return line;  // the id column: no letters highlighted
    return -1;
  }

  std::string folder;
  std::unique_ptr<library::Library> library;
  SimulatedProphet prophet;
  SimBackend interface{prophet, {false, false}};
  NoneBackend no_instrument;
};
