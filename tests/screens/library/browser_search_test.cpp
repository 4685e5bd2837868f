// Why a sound is listed and in what order: the letters a search matched highlighted, the name
// it was seen as when not the library's, the distance under likeness, the order key; and the
// search line edited in the browser: the bar stays on its sound, the history comes back.
#include <gtest/gtest.h>

#include <cstdio>

#include "screens/library/browser_fixture.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"

namespace {

class BrowserSearchTest : public BrowserTest {
 protected:
  // BIG KEYS, BRASS PAD, STRINGS and WARM PAD; BIG KEYS seen a second time as GLASS BELL.
  void MakeGlassLibrary() {
    MakeLibrary({{"BIG KEYS", Levels(30)}, {"BRASS PAD", Levels(50, 20)}, {"STRINGS", Levels(70)},
                 {"WARM PAD", Levels(90, 100)}});
    PatchBankData bank{};
    bank.records[0] = PackRecord(Levels(30));
    const std::string name = "GLASS BELL";
    std::copy(name.begin(), name.end(), bank.names[0].begin());
    interchange::PatchSet held;
    held.set(0);
    ASSERT_EQ(interchange::WriteBankFile(folder + "/glass.json", bank, held), "");
    ASSERT_TRUE(library->Import({folder + "/glass.json"}).ok());
  }
  // The cells of list line `line` from `column`: '^' for a letter in the matched letters'
  // attribute, '.' for one in the line's own.
  std::string Highlighted(const ui::ScreenImage& screen, int line, int column, int length) const {
    std::string cells;
    for (int at = 0; at < length; ++at) {
      const int attribute = Attribute(screen, 1 + 2 + line, 1 + column + at);
      cells += attribute == ui::kAttrMatchedLetter || attribute == ui::kAttrMatchedOnBar ? '^' : '.';
    }
    return cells;
  }
};

TEST_F(BrowserSearchTest, TheMatchedLettersAreHighlightedAndTheNameSeenAsIsShown) {
  MakeGlassLibrary();
  terminal.Type("glass");                               // keys 1-5
  terminal.Press(key::kCtrlU);                          // 6
  terminal.Type("pad");                                 // 7-9
  terminal.Press(key::kCtrlU);                          // 10
  terminal.Type("strngs");                              // 11-16: one typo
  terminal.Press(key::kCtrlU);                          // 17
  terminal.Type("-pad ke");                             // 18-24: a negated word lights nothing
  EXPECT_FALSE(RunBrowser());

  // "glass" finds BIG KEYS by its other name, which the tags column shows, its letters lit.
  const ui::ScreenImage& glass = After(5);
  EXPECT_EQ(ListNames(glass), std::vector<std::string>{"BIG KEYS"});
  EXPECT_EQ(At(glass, 2, 22, 11), "(GLASS BEL\xAF");
  EXPECT_EQ(Highlighted(glass, 0, 11, 10), "..........");
  EXPECT_EQ(Highlighted(glass, 0, 22, 11), ".^^^^^.....");
  EXPECT_EQ(Attribute(glass, 3, 24), ui::kAttrMatchedOnBar);  // under the bar

  // "pad": the word in both names, the bar's line and the other.
  const ui::ScreenImage& pad = After(9);
  EXPECT_EQ(ListNames(pad), (std::vector<std::string>{"BRASS PAD", "WARM PAD"}));
  EXPECT_EQ(Highlighted(pad, 0, 11, 10), "......^^^.");
  EXPECT_EQ(Highlighted(pad, 1, 11, 10), ".....^^^..");
  EXPECT_EQ(Attribute(pad, 4, 12 + 5), ui::kAttrMatchedLetter);
  EXPECT_EQ(At(pad, 2, 22, 11), std::string(11, ' '));  // seen under its own name only

  // A typo: the whole word it was forgiven against.
  EXPECT_EQ(Highlighted(After(16), 0, 11, 10), "^^^^^^^...");
  EXPECT_EQ(ListNames(After(24)), std::vector<std::string>{"BIG KEYS"});
  EXPECT_EQ(Highlighted(After(24), 0, 11, 10), "....^^....");
}

TEST_F(BrowserSearchTest, TheOrderKeyStepsThroughTheSortsAndTheStatusLineNamesTheOrder) {
  MakeGlassLibrary();
  terminal.Type("pad");
  for (int n = 0; n < 5; ++n) terminal.Press(key::kCtrlS);  // keys 4-8
  terminal.Press(key::kCtrlU);                                // 9
  terminal.Type("sort:name-");                                // 10-19
  terminal.Press(key::kCtrlU);                                // 20
  terminal.Type("sort:lfo.frequency");                        // 21-38
  EXPECT_FALSE(RunBrowser());
  struct Step {
    size_t after;
    const char* line;
    const char* order;
  };
  const Step steps[] = {
      {3, "pad", "Sort: relevance"},
      {4, "pad sort:name", "Sort: name"},
      {5, "pad sort:seen-", "Sort: seen count, most first"},
      {6, "pad sort:added-", "Sort: newest"},
      {7, "pad sort:cutoff-", "Sort: cutoff, highest first"},
      {8, "pad", "Sort: relevance"},
      {19, "sort:name-", "Sort: name, Z to A"},
      {38, "sort:lfo.frequency", "Sort: lfo.frequency  "},  // "frequency" alone names four
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.after);
    const std::string line = step.line;
    EXPECT_EQ(At(After(step.after), 0, 0, 8 + static_cast<int>(line.size()) + 1), "Search: " + line + " ");
    EXPECT_NE(Status(After(step.after)).find(step.order), std::string::npos) << Status(After(step.after));
  }
  // The highest cutoff first: WARM PAD's 100 before BRASS PAD's 20.
  EXPECT_EQ(ListNames(After(7)), (std::vector<std::string>{"WARM PAD", "BRASS PAD"}));
  EXPECT_EQ(ListNames(After(19)), (std::vector<std::string>{"WARM PAD", "STRINGS", "BRASS PAD", "BIG KEYS"}));
}

TEST_F(BrowserSearchTest, LikenessShowsTheDistanceInPlaceOfTheSightings) {
  MakeGlassLibrary();
  terminal.Type("strings");
  terminal.Press(key::kF5);
  // The library has no fingerprints: F5 says once that it orders by parameters, and the next
  // key shows the order on the status line.
  terminal.Press(key::kDown);
  terminal.Press(key::kUp);
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(At(1, 34, 4), "Dist");
  EXPECT_EQ(ListName(0), "STRINGS   ");
  EXPECT_EQ(At(2, 34, 4), " 0.0");
  EXPECT_NE(Status().find("Sort: likeness"), std::string::npos) << Status();
}

TEST_F(BrowserSearchTest, AnEditKeepsTheBarOnItsSoundAndTheHistoryBringsBackASearch) {
  MakeFamilies();
  terminal.Type("bra");                                   // 1-3
  terminal.Press({key::kDown, key::kDown});               // 4-5: the bar on BRASS 3
  terminal.Type("s");                                     // 6: "bras"
  terminal.Press({key::kLeft, key::kLeft, key::kCtrlK});  // 7-9: "br"
  terminal.Press({key::kCtrlA, key::kDel, key::kDel});    // 10-12: "", every sound
  terminal.Type("lead");                                  // 13-16
  terminal.Press(key::kEsc);                              // 17: cleared
  terminal.Press(key::kUp);                               // 18: the bar on the first: "lead"
  terminal.Press(key::kCtrlP);                            // 19: "bra", left by moving the bar
  terminal.Press(key::kDown);                             // 20: back to "lead"
  terminal.Press(key::kDown);                             // 21: to the line that was typed: ""
  terminal.Press(key::kCtrlL);                            // 22: drawn again, nothing changed
  EXPECT_FALSE(RunBrowser());
  auto current = [&](size_t keys) { return At(After(keys), 1, 39, 39); };
  EXPECT_NE(current(5).find("BRASS 3"), std::string::npos) << current(5);
  for (size_t keys : {6u, 9u}) {
    EXPECT_NE(current(keys).find("BRASS 3"), std::string::npos) << keys << current(keys);
  }
  EXPECT_EQ(At(After(9), 0, 0, 11), "Search: br ");
  EXPECT_EQ(After(9).cursor_column, 1 + 8 + 2);  // after "br"
  EXPECT_EQ(At(After(18), 0, 0, 13), "Search: lead ");
  EXPECT_EQ(At(After(19), 0, 0, 12), "Search: bra ");
  EXPECT_EQ(At(After(20), 0, 0, 13), "Search: lead ");
  EXPECT_EQ(At(After(21), 0, 0, 9), "Search:  ");
  EXPECT_EQ(ListNames(After(21)).size(), 13u);
}

// End reads only the last sounds; going up reads more of them, and near the top the first ones
// again: the list shows the same at every step as if all were read.
TEST_F(BrowserSearchTest, EndReadsTheLastSoundsAndGoingUpReadsTheRest) {
  std::vector<HandMadeSound> sounds;
  for (int n = 1; n <= 60; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "SOUND %02d", n);
    sounds.push_back({name, Levels(n)});
  }
  MakeLibrary(sounds);
  terminal.Press(key::kEnd);                                        // 1
  terminal.Press({key::kPgUp, key::kPgUp, key::kPgUp, key::kPgUp});  // 2-5
  terminal.Press({key::kUp, key::kEnd, key::kHome});                 // 6-8
  EXPECT_FALSE(RunBrowser());
  struct Step {
    size_t after;
    const char* first_line;
    const char* current;
  };
  const Step steps[] = {
      {1, "SOUND 48", "SOUND 60"}, {2, "SOUND 47", "SOUND 47"}, {3, "SOUND 34", "SOUND 34"},
      {4, "SOUND 21", "SOUND 21"}, {5, "SOUND 08", "SOUND 08"}, {6, "SOUND 07", "SOUND 07"},
      {7, "SOUND 48", "SOUND 60"}, {8, "SOUND 01", "SOUND 01"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.after);
    std::vector<std::string> names = ListNames(After(step.after));
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names.front(), step.first_line);
    EXPECT_NE(At(After(step.after), 1, 39, 39).find(step.current), std::string::npos);
    EXPECT_NE(Status(After(step.after)).find("60 listed"), std::string::npos) << Status(After(step.after));
  }
}

}  // namespace
