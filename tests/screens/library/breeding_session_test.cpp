// The breeding view's generations without the screen: kept children become the parents, the
// avoided ones stay avoided, back restores a generation with its marks, and saving brings the
// ancestors the chosen children descend from.
#include <gtest/gtest.h>

#include <algorithm>

#include "bank/field_conversion.h"
#include "screens/library/breeding_session.h"

namespace {

library::SoundRow Sound(const char* name, int cutoff) {
  ParameterSet values{};
  values[25] = static_cast<uint8_t>(cutoff);
  values[36] = 15;
  library::SoundRow row;
  row.record = PackRecord(values);
  row.id = library::SoundIdOf(row.record);
  row.name = name;
  return row;
}

TEST(BreedingSessionTest, GenerationsFromWhatIsKeptAndAvoided) {
  const library::SoundRow brass = Sound("Brass", 40), pad = Sound("Pad", 100);
  BreedingSession session({brass, pad}, 8, 77, 1);
  ASSERT_EQ(session.current().children.size(), 8u);
  EXPECT_EQ(session.current().number, 1);
  EXPECT_EQ(session.current().children[0].sound.lineage.parents,
            (std::vector<library::SoundId>{brass.id, pad.id}));
  const BreedingSession again({brass, pad}, 8, 77, 1);
  EXPECT_EQ(again.current().children[5].sound.record, session.current().children[5].sound.record);

  session.ToggleKept(0);
  session.ToggleKept(3);
  session.ToggleAvoided(5);
  session.ToggleAvoided(3);  // avoided, so no longer kept
  const library::SoundId first = library::SoundIdOf(session.current().children[0].sound.record);
  const library::SoundId fifth = library::SoundIdOf(session.current().children[5].sound.record);
  const library::SoundId fourth = library::SoundIdOf(session.current().children[3].sound.record);
  session.NextAmount();
  EXPECT_DOUBLE_EQ(session.amount(), 50);
  session.NextGeneration();
  const Generation& second = session.current();
  EXPECT_EQ(second.number, 2);
  ASSERT_EQ(second.parents.size(), 1u);
  EXPECT_EQ(second.parents[0].id, first);
  std::vector<library::SoundId> avoided;
  for (const library::SoundRow& row : second.avoided) avoided.push_back(row.id);
  EXPECT_EQ(avoided, (std::vector<library::SoundId>{fourth, fifth}));
  EXPECT_DOUBLE_EQ(second.children[0].sound.lineage.amount, 50);
  EXPECT_EQ(second.children[0].sound.lineage.avoided, avoided);

  // Nothing kept: the same parents again, with the next seed.
  session.NextGeneration();
  EXPECT_EQ(session.current().number, 3);
  EXPECT_EQ(session.current().parents[0].id, first);
  ASSERT_TRUE(session.Back());
  ASSERT_TRUE(session.Back());
  EXPECT_EQ(session.current().number, 1);
  EXPECT_TRUE(session.current().children[0].kept);
  EXPECT_TRUE(session.current().children[3].avoided);
  EXPECT_FALSE(session.current().children[3].kept);
  EXPECT_DOUBLE_EQ(session.amount(), 25);
  EXPECT_FALSE(session.Back());
}

TEST(BreedingSessionTest, SavingBringsTheAncestorsHidden) {
  const library::SoundRow brass = Sound("Brass", 40), pad = Sound("Pad", 100);
  BreedingSession session({brass, pad}, 8, 3, 1);
  // Nothing kept: the child under the cursor alone, its parents already in the library.
  std::vector<library::NewSound> one = session.ChosenWithAncestors(2);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].record, session.current().children[2].sound.record);
  EXPECT_FALSE(one[0].hidden);

  session.ToggleKept(1);
  session.ToggleKept(6);
  const PatchRecord kept[] = {session.current().children[1].sound.record,
                              session.current().children[6].sound.record};
  session.NextGeneration();
  session.NextGeneration();  // nothing kept in the second: the third from the same two
  session.ToggleKept(4);
  std::vector<library::NewSound> saved = session.ChosenWithAncestors(0);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_TRUE(saved[0].hidden);
  EXPECT_TRUE(saved[1].hidden);
  EXPECT_FALSE(saved[2].hidden);
  EXPECT_EQ(saved[2].record, session.current().children[4].sound.record);
  for (const PatchRecord& record : kept)
    EXPECT_TRUE(std::any_of(saved.begin(), saved.begin() + 2,
                            [&](const library::NewSound& sound) { return sound.record == record; }));
}

}  // namespace
