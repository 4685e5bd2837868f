// The library browser hearing sounds on the model: Enter without an instrument, Alt-P always,
// any other key ending the sound, the status line saying what plays and on what.
#include <gtest/gtest.h>

#include "screens/library/browser_fixture.h"
#include "support/recording_preview.h"
#include "ui/key_codes.h"

namespace {

class BrowserModelTest : public BrowserTest {
 protected:
  bool RunWith(bool instrument) {
    return Run([&] { RunLibraryBrowser(*library, {&model, instrument}); });
  }
  PatchRecord RecordOf(const char* name) {
    for (const library::SoundRow& row : library->Search("", 100).rows)
      if (row.name.rfind(name, 0) == 0) return row.record;
    return {};
  }
  RecordingPreview model;
};

TEST_F(BrowserModelTest, EnterPlaysTheModelWithoutAnInstrumentAndAnyOtherKeyStopsIt) {
  MakeFamilies();
  SetMidiBackend(&no_instrument);
  const PatchRecord own = prophet.Program(0);
  terminal.Type("brass 2");
  terminal.Press({key::kEnter, key::kF10});
  EXPECT_TRUE(RunWith(false));
  ASSERT_EQ(model.played.size(), 1u);
  EXPECT_EQ(model.played[0], RecordOf("BRASS 2"));
  // The status line after Enter; no box waited for a key, the instrument was not touched.
  const ui::ScreenImage& after_enter = After(8);
  EXPECT_EQ(Status(after_enter).substr(0, 49), "Playing BRASS 2 on the model (an approximation)  ");
  for (const auto& frame : terminal.frames())
    for (int row = 0; row < 25; ++row)
      EXPECT_EQ(ui::RowText(frame, row).find(" Hit Any Key... "), std::string::npos);
  EXPECT_EQ(prophet.Program(0), own);
  // The typed letters and F10 each stopped it (a stop when nothing plays does nothing).
  EXPECT_EQ(model.stops, 8);
}

TEST_F(BrowserModelTest, WithAnInstrumentEnterAuditionsThereAndAltPPlaysTheModel) {
  MakeFamilies();
  terminal.Press({key::kAltP, key::kDown, key::kEnter, key::kEsc, key::kF10});
  EXPECT_TRUE(RunWith(true));
  ASSERT_EQ(model.played.size(), 1u);
  // The list's first sound (by name) and the one below it.
  EXPECT_EQ(model.played[0], RecordOf("BASS 1"));
  EXPECT_EQ(Status(After(1)).substr(0, 48), "Playing BASS 1 on the model (an approximation)  ");
  bool box = false;
  for (const auto& frame : terminal.frames())
    for (int row = 0; row < 25; ++row)
      box = box || ui::RowText(frame, row).find(" Hit Any Key... ") != std::string::npos;
  EXPECT_TRUE(box);
  EXPECT_EQ(Status(After(4)).substr(0, 37), "Played BASS 2 on the instrument      ");
}

TEST_F(BrowserModelTest, ASoundOutputThatCannotPlaySaysWhy) {
  MakeFamilies();
  model.refusal = "no sound output (No such file or directory)";
  terminal.Press({key::kAltP, key::kF10});
  EXPECT_TRUE(RunWith(true));
  EXPECT_TRUE(model.played.empty());
  EXPECT_EQ(Status(After(1)).substr(0, 56),
            "Not heard: no sound output (No such file or directory)  ");
}

}  // namespace
