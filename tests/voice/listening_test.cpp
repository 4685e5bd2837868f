// The listening options: note names and numbers, chords, holds and the phrase.
#include "voice/listening.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ListeningTest, NoteNamesAndNumbers) {
  const struct { const char* text; std::optional<int> note; } cases[] = {
      {"C4", 60}, {"c4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"Bb3", 58}, {"B#3", 60},
      {"C-1", 0}, {"G9", 127}, {"0", 0}, {"127", 127}, {"60", 60},
      {"G#9", std::nullopt}, {"Cb-1", std::nullopt}, {"128", std::nullopt}, {"H4", std::nullopt},
      {"C", std::nullopt}, {"C10", std::nullopt}, {"-1", std::nullopt}, {"C 4", std::nullopt},
      {"", std::nullopt}, {"60x", std::nullopt}, {"CB4", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(voice::NoteFromText(c.text), c.note) << c.text;
}

TEST(ListeningTest, OptionsBecomeKeys) {
  voice::Listening chord;
  chord.notes = "C3,E3,G3";
  chord.hold = "2.5";
  voice::ListeningPlan plan = voice::PlanOf(chord);
  ASSERT_EQ(plan.error, "");
  ASSERT_EQ(plan.performance.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(plan.performance[k].start, 0.0);
    EXPECT_EQ(plan.performance[k].hold, 2.5);
  }
  EXPECT_EQ(plan.performance[0].note, 48);
  EXPECT_EQ(plan.performance[1].note, 52);
  EXPECT_EQ(plan.performance[2].note, 55);

  // Nothing given: C4 held a second.
  plan = voice::PlanOf({});
  ASSERT_EQ(plan.performance.size(), 1u);
  EXPECT_EQ(plan.performance[0].note, 60);
  EXPECT_EQ(plan.performance[0].hold, 1.0);

  // The phrase starts on the note and moves from it.
  voice::Listening phrase;
  phrase.phrase = true;
  phrase.note = "A2";
  plan = voice::PlanOf(phrase);
  ASSERT_FALSE(plan.performance.empty());
  EXPECT_EQ(plan.performance[0].note, 45);

  const struct { const char* hold; const char* error; } holds[] = {
      {"0", "--hold 0: not a time in seconds above 0 and up to 60"},
      {"61", "--hold 61: not a time in seconds above 0 and up to 60"},
      {"nan", "--hold nan: not a time in seconds above 0 and up to 60"},
      {"1s", "--hold 1s: not a time in seconds above 0 and up to 60"}};
  for (const auto& h : holds) {
    voice::Listening l;
    l.hold = h.hold;
    EXPECT_EQ(voice::PlanOf(l).error, h.error);
  }
  voice::Listening many;
  many.notes = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
  EXPECT_EQ(voice::PlanOf(many).error, "--notes: at most 16 notes");
}

}  // namespace
