#pragma once
// Receive and Upload on the headless terminal, against the simulated instrument answering at once.
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "midi/midi_port.h"
#include "midi/backends/none_backend.h"
#include "midi/backends/sim_backend.h"
#include "support/headless_fixture.h"
#include "support/progress_spy.h"

class MidiScreenTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    PatchBank = {};
    SetPacingDelay(0);
    SetMidiBackend(&spy);
    prophet.SetMessageObserver([this](std::span<const uint8_t> m) {
      messages.emplace_back(m.begin(), m.end());
    });
    ui::SetHelpHandler([] { ++help_shown; }, key::kF1);
    help_shown = 0;
  }
  void TearDown() override {
    SetMidiBackend(nullptr);
    ui::SetHelpHandler(nullptr, 0);
    PatchBank = {};
    HeadlessTest::TearDown();
  }
  // A bank that counts as loaded, with a marker in every byte so that changes show.
  static void FillBankWithMarkers() {
    for (int n = 0; n < kPatchCount; ++n) {
      PatchBank.records[n].fill(0x0A);
      PatchBank.names[n] = {'O', 'l', 'd', ' ', 'n', 'a', 'm', 'e', ' ', ' ', '\0'};
    }
  }
  static std::string Name(int n) { return std::string(NameCells(PatchBank.names[n]).data(), 10); }
  // Window rows and columns are one more on the screen (the frame's border).
  static std::string At(const ui::ScreenImage& frame, int row, int column, int length) {
    return Text(frame, row + 1, column + 1, length);
  }

  SimulatedProphet prophet;
  SimBackend interface{prophet, {false, false}};
  // The transfer screen's progress line ("Program 12" and so on), where the spy reads it.
  static constexpr int kProgressRow = 12, kProgressColumn = 37, kProgressLength = 9;
  ProgressSpy spy{interface, kProgressRow, kProgressColumn, kProgressLength};
  // The error box's text row on the screen.
  static constexpr int kErrorTextRow = 13;
  std::vector<std::vector<uint8_t>> messages;
  static inline int help_shown = 0;
};
