// A key typed at a person's pace reaches the terminal as one update, whatever it changes: a
// form's character and its cursor, a menu's old bar and new bar.
#include <gtest/gtest.h>

#include <vector>

#include "support/headless_fixture.h"
#include "support/manual_clock.h"
#include "system/clock.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace {

// Each key comes a fifth of a second after the last, as typed; the presents made while the
// program worked on the key before are counted at each wait.
class PacedTerminal : public ui::HeadlessTerminal {
 public:
  explicit PacedTerminal(ManualClock& clock) : clock_(clock) {}
  int ReadKey(int timeout_ms) override {
    if (timeout_ms != 0) {
      updates_per_key.push_back(presents() - presents_at_last_key_);
      clock_.now += 200'000;
    }
    const int code = HeadlessTerminal::ReadKey(timeout_ms);
    presents_at_last_key_ = presents();
    return code;
  }
  std::vector<int> updates_per_key;

 private:
  ManualClock& clock_;
  int presents_at_last_key_ = 0;
};

class OneUpdatePerKey : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::InstallClock(&clock_);
    ui::InitialiseVideo(terminal_);
    ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  }
  void TearDown() override { sys::InstallClock(nullptr); }
  // The updates of every key after the first (the first wait shows the screen as built).
  std::vector<int> UpdatesAfterEachKey() const {
    return {terminal_.updates_per_key.begin() + 1, terminal_.updates_per_key.end()};
  }

  // A clock that stands still but for the typing's fifth of a second a key.
  static ManualClock StandingStill() {
    ManualClock clock;
    clock.now = 1'000'000'000;
    return clock;
  }
  ManualClock clock_ = StandingStill();
  PacedTerminal terminal_{clock_};
};

TEST_F(OneUpdatePerKey, FormKeysCharactersCursorStepsAndFieldChanges) {
  char name[11] = "Patch 3";
  char value[4] = " 12";
  ui::Form form;
  form.Begin(3, 64);
  form.AddField(4, 9, name, "XXXXXXXXXX", ui::kConversionNone, ui::kOpenWithText, nullptr, 39);
  form.AddField(8, 22, value, "%%%", ui::kConversionNumeric, ui::kOpenWithText, nullptr, 1);
  terminal_.Type("ABC");
  terminal_.Press({key::kLeft, key::kBackspace, key::kTab, '7', key::kShiftTab});
  try {
    form.Read();
  } catch (const ui::KeysExhausted&) {
  }
  EXPECT_EQ(std::string(name, 10), "ACch 3    ");
  EXPECT_EQ(UpdatesAfterEachKey(), std::vector<int>(8, 1));
}

TEST_F(OneUpdatePerKey, MenuMovesAndHotCharacters) {
  ui::Menu menu;
  menu.Begin(5, 20, 12, 50, ui::kBorderDouble, 27, 31, nullptr);
  menu.AddItem(1, 4, "Edit", 'E', 1, nullptr, 1);
  menu.AddItem(2, 4, "Load", 'L', 2, nullptr, 2);
  menu.AddItem(3, 4, "Save", 'S', 3, nullptr, 3);
  menu.End(1, 20, 2, 31, 30, 64);
  terminal_.Press({key::kDown, key::kDown, key::kUp, 'e', key::kUp});
  try {
    menu.Run();
  } catch (const ui::KeysExhausted&) {
  }
  EXPECT_EQ(menu.SelectedTag(), 3);
  EXPECT_EQ(UpdatesAfterEachKey(), std::vector<int>(5, 1));
}

}  // namespace
