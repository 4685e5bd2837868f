// Keeping order: tags and suggested tags, the library's names, and their rules.
#include <gtest/gtest.h>

#include "library/suggested_tags.h"
#include "library_fixture.h"

namespace library_test {
namespace {

using Tags = std::vector<std::string>;

TEST(SuggestedTagsTest, NameWordsPointToTags) {
  struct Case {
    const char* name;
    Tags tags;
  } cases[] = {
      {"Fat Bass 2", {"bass"}},       {"BRASS1", {"brass"}},
      {"Slow Pad", {"pad"}},          {"Leading", {"lead"}},
      {"Sync Lead", {"lead", "sync"}}, {"Strings", {"string"}},
      {"Bells+Pad", {"pad", "bell"}},  {"Patch  12 ", {}},
      {"Sweep FX", {"fx", "sweep"}},   {"Organ 2", {"organ"}},
  };
  for (const Case& c : cases) EXPECT_EQ(library::SuggestedTags(c.name), c.tags) << c.name;
}

class KeepingTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    PatchBankData bank{};
    SetName(bank, 0, "Slow Pad");
    bank.records[0] = SeededRecord(1);
    SetName(bank, 1, "Lead 7");
    bank.records[1] = SeededRecord(2);
    path_ = Write("bank.TVX", bank);
    ASSERT_TRUE(Import({path_}).ok());
    pad_ = library::SoundIdOf(bank.records[0]);
    lead_ = library::SoundIdOf(bank.records[1]);
  }
  std::string path_;
  library::SoundId pad_ = 0, lead_ = 0;
};

TEST_F(KeepingTest, SuggestionsAreTakenOrDroppedWithTag) {
  EXPECT_EQ(Lib().Row(pad_)->suggested_tags, Tags{"pad"});
  EXPECT_TRUE(Lib().Row(pad_)->tags.empty());
  ASSERT_EQ(Lib().Tag(pad_, {"pad", "Warm"}, {}), "");
  EXPECT_EQ(Lib().Row(pad_)->tags, (Tags{"pad", "warm"}));
  EXPECT_TRUE(Lib().Row(pad_)->suggested_tags.empty());

  ASSERT_EQ(Lib().Tag(lead_, {}, {"lead"}), "");  // the suggestion dropped
  EXPECT_TRUE(Lib().Row(lead_)->suggested_tags.empty());
  EXPECT_EQ(Search("tag:lead"), Tags{});
  ASSERT_EQ(Lib().Tag(pad_, {}, {"warm"}), "");
  EXPECT_EQ(Lib().Row(pad_)->tags, Tags{"pad"});

  // The same names imported again do not bring a dropped suggestion back.
  PatchBankData again{};
  SetName(again, 0, "Lead 8");
  again.records[0] = Lib().Row(lead_)->record;
  ASSERT_TRUE(Import({Write("again.TVX", again)}).ok());
  EXPECT_TRUE(Lib().Row(lead_)->suggested_tags.empty());

  EXPECT_EQ(Lib().Tag(pad_, {"two words"}, {}), "tag \"two words\": only letters, digits, - and _");
  EXPECT_EQ(Lib().Tag(pad_, {""}, {}), "an empty tag");
}

TEST_F(KeepingTest, EveryRealNameASoundIsSeenUnderSuggestsItsTags) {
  // Received first, under the name the receive makes up; imported later as "WARM PAD".
  PatchBankData received{};
  received.records[0] = SeededRecord(3);
  SetGeneratedName(received, 0);
  std::string problem;
  ASSERT_NE(Lib().AddSnapshot(received, 1, problem), 0) << problem;
  const library::SoundId warm = library::SoundIdOf(received.records[0]);
  EXPECT_TRUE(Lib().Row(warm)->suggested_tags.empty());
  PatchBankData named{};
  named.records[0] = received.records[0];
  SetName(named, 0, "WARM PAD");
  ASSERT_TRUE(Import({Write("named.TVX", named)}).ok());
  EXPECT_EQ(Lib().Row(warm)->suggested_tags, Tags{"pad"});

  // A second name adds its own suggestions to those of the first.
  PatchBankData other{};
  other.records[0] = Lib().Row(pad_)->record;
  SetName(other, 0, "Pad Bell");
  ASSERT_TRUE(Import({Write("other.TVX", other)}).ok());
  EXPECT_EQ(Lib().Row(pad_)->suggested_tags, (Tags{"bell", "pad"}));
}

TEST_F(KeepingTest, RenameKeepsTheFormsNameRules) {
  ASSERT_EQ(Lib().Rename(pad_, "Glacier"), "");
  EXPECT_EQ(Lib().Row(pad_)->name, "Glacier   ");
  EXPECT_EQ(Search("glacier"), Tags{"Glacier"});
  EXPECT_EQ(Search("slow"), Tags{"Glacier"});  // the names it was seen under still find it
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"Eleven char", "the name \"Eleven char\" is longer than 10 characters"},
      {"Pad-2", "the name \"Pad-2\" holds a character other than a letter, a digit or a blank"},
      {"   ", "the name is blank"},
      // What the form's name field refuses, the library refuses: only letters, digits, blanks.
      {"Tab\there", "the name \"Tab\there\" holds a character other than a letter, a digit or a blank"},
      {"Caf\xC3\xA9", "the name \"Caf\xC3\xA9\" holds a character other than a letter, a digit or a blank"},
      {"Bass_", "the name \"Bass_\" holds a character other than a letter, a digit or a blank"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lib().Rename(pad_, c.name), c.error) << c.name;
  EXPECT_EQ(Lib().Row(pad_)->name, "Glacier   ");
  // A rename is the user's: a later import does not change it.
  PatchBankData again{};
  SetName(again, 0, "Other Name");
  again.records[0] = Lib().Row(pad_)->record;
  ASSERT_TRUE(Import({Write("again.json", again)}).ok());
  EXPECT_EQ(Lib().Row(pad_)->name, "Glacier   ");
  EXPECT_EQ(Lib().Rename(0x1234, "Gone"), "no sound 0000000000001234");
}

}  // namespace
}  // namespace library_test
