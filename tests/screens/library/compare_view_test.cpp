// The compare view on the headless terminal: a hand-made pair drawn as the fixture shows it, the
// values that differ highlighted, and the keys that hear A, B and A then B; Alt-C in the browser
// on two marks, on the last sound heard and the bar, and its refusals; without an instrument the
// view hears on the model, B after a key, and leaving it silences the model.
#include <gtest/gtest.h>

#include "screens/library/browser_fixture.h"
#include "screens/library/compare_view.h"
#include "support/fixture_file.h"
#include "support/recording_preview.h"
#include "ui/key_codes.h"

namespace {

// Two pads: B's cutoff higher, its oscillator A without the saw, its VCA sustain lower.
std::vector<HandMadeSound> HandMadePair() {
  ParameterSet a{}, b{};
  a[11] = 24;  // Oscillator A frequency
  a[13] = 1;   // its saw
  a[25] = 64;  // cutoff
  a[30] = 2, a[31] = 8, a[32] = 10, a[33] = 6;   // VCF envelope
  a[34] = 9, a[35] = 4, a[36] = 15, a[37] = 12;  // VCA envelope
  b = a;
  b[13] = 0;
  b[25] = 100;
  b[36] = 8;
  return {{"PAD A", a}, {"PAD B", b}};
}

class CompareViewTest : public BrowserTest {
 protected:
  std::vector<library::SoundRow> Pair() {
    library::SearchResult result = library->Search("pad", 0);
    EXPECT_EQ(result.rows.size(), 2u);
    return result.rows;
  }
};

// The fixture's text with the pair's ids in place of ID-A and ID-B.
std::string WithIds(std::string text, const std::string& a, const std::string& b) {
  for (auto [mark, id] : {std::pair{"ID-A", &a}, std::pair{"ID-B", &b}})
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, 4, *id);
  return text;
}

TEST_F(CompareViewTest, AHandMadePairShowsBothColumnsTheDifferencesAndTheEnvelopes) {
  MakeLibrary(HandMadePair());
  std::vector<library::SoundRow> pair = Pair();
  ASSERT_EQ(pair.size(), 2u);
  ASSERT_EQ(pair[0].name.substr(0, 5), "PAD A");
  std::vector<std::string> heard;
  bool plays_on = false;
  terminal.Type("ab");
  terminal.Press({key::kEnter, key::kEnter});
  terminal.Press(key::kEsc);  // after the first Enter: A, then B; after the second: A only
  terminal.Press(key::kEsc);
  EXPECT_TRUE(Run([&] {
    RunCompareView(*library, pair[0], pair[1], [&](const library::SoundRow& sound) {
      heard.push_back(sound.name.substr(0, 5));
      // From the second Enter on, the sound plays on as the software voice's does.
      return !(heard.size() >= 4 && (plays_on = true));
    });
  }));
  const ui::ScreenImage& view = terminal.frames().at(0);
  for (const std::string& line : fixture::Lines("screens/library/fixtures/compare_view.txt")) {
    std::vector<std::string> fields = fixture::Fields(line);
    ASSERT_EQ(fields.size(), 2u) << line;
    const int row = std::stoi(fields[0]);
    std::string expected = WithIds(fixture::QuotedText(fields[1]), pair[0].short_id, pair[1].short_id);
    EXPECT_EQ(At(view, row, 0, static_cast<int>(expected.size())), expected) << "row " << row;
  }
  // The values that differ stand out; the others are plain text.
  EXPECT_EQ(Attribute(view, 8 + 1, 27 + 13 + 1), 79);  // bright white on red: cutoff
  EXPECT_EQ(Attribute(view, 15 + 1, 13 + 1), 79);  // oscillator A's saw
  EXPECT_EQ(Attribute(view, 9 + 1, 27 + 13 + 1), 31);  // bright white on blue: resonance
  // a, b; Enter: A then B at once when A has ended; Enter again: A plays on, and B waits for a
  // key, which Esc is: B is not heard.
  EXPECT_EQ(heard, (std::vector<std::string>{"PAD A", "PAD B", "PAD A", "PAD B", "PAD A"}));
  EXPECT_TRUE(plays_on);
  EXPECT_NE(At(terminal.frames().at(4), 22, 0, 78).find("Hearing A: any key for B"), std::string::npos)
      << At(terminal.frames().at(4), 22, 0, 78);
}

TEST_F(CompareViewTest, AltCComparesTwoMarksOrTheLastHeardWithTheBar) {
  MakeLibrary(HandMadePair());
  std::vector<library::SoundRow> pair = Pair();
  terminal.Press(key::kAltC);                               // 1: nothing to compare yet
  terminal.Press({key::kTab, key::kTab, key::kAltC});       // 2-4: the two marks
  terminal.Press(key::kEsc);                                // 5
  terminal.Press({key::kShiftTab, key::kUp, key::kEnter});  // 6-8: PAD A heard (the box waits)
  terminal.Press({key::kEsc, key::kDown, key::kAltC});      // 9-11: its box closed; the bar on B
  terminal.Press(key::kEsc);                                // 12
  EXPECT_FALSE(RunBrowser());
  EXPECT_NE(Status(After(1)).find("Mark two sounds (or hear one, then move the bar to another)"),
            std::string::npos) << Status(After(1));
  const std::string marked = At(After(4), 0, 0, 78);
  EXPECT_EQ(marked.substr(0, 16), "A " + pair[0].short_id + " PAD A") << marked;
  EXPECT_EQ(marked.substr(27, 16), "B " + pair[1].short_id + " PAD B") << marked;
  EXPECT_NE(Status(After(5)).find("2 marked"), std::string::npos) << Status(After(5));
  EXPECT_NE(Text(After(8), 10, 0, 80).find("PAD A"), std::string::npos);  // the audition box
  EXPECT_EQ(At(After(11), 0, 0, 45), At(After(4), 0, 0, 45));
}

TEST_F(CompareViewTest, MoreThanTwoMarksAreRefused) {
  MakeFamilies();
  terminal.Press({key::kTab, key::kTab, key::kTab, key::kAltC});
  EXPECT_FALSE(RunBrowser());
  EXPECT_NE(Status().find("Compare takes two marked sounds; 3 are marked"), std::string::npos) << Status();
}

TEST_F(CompareViewTest, WithoutAnInstrumentTheViewHearsOnTheModel) {
  MakeLibrary(HandMadePair());
  SetMidiBackend(&no_instrument);
  std::vector<library::SoundRow> pair = Pair();
  RecordingPreview model;
  terminal.Press({key::kTab, key::kTab, key::kAltC});  // 1-3
  terminal.Type("b");                                   // 4
  terminal.Press({key::kEnter, key::ForCharacter(' ')});  // 5-6: A, and B at the key
  terminal.Press({key::kEsc, key::kF10});              // 7-8
  EXPECT_TRUE(Run([&] { RunLibraryBrowser(*library, {&model, false}); }));
  EXPECT_EQ(model.played, (std::vector<PatchRecord>{pair[1].record, pair[0].record, pair[1].record}));
  EXPECT_NE(At(After(5), 22, 0, 78).find("Hearing A: any key for B"), std::string::npos);
  // No box waited for a key: the compare view stayed on the screen throughout.
  EXPECT_EQ(At(After(6), 0, 0, 16), "A " + pair[0].short_id + " PAD A");
  // The marks and Alt-C each stopped the model (nothing played then), and so did leaving the
  // view and F10.
  EXPECT_EQ(model.stops, 5);
}

}  // namespace
