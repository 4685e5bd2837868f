// Lists and notes in the library: saved searches evaluated when used, fixed lists, lists that
// name lists and the ones that would name themselves, notes and the author: and comment: terms,
// and each of their changes undone and redone through the journal.
#include <gtest/gtest.h>

#include "library_fixture.h"

namespace library_test {
namespace {

using Texts = std::vector<std::string>;

class ListsTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    PatchBankData bank{};
    const char* names[] = {"Slow Pad", "Warm Pad", "Fat Bass", "Sync Lead"};
    for (int n = 0; n < 4; ++n) {
      SetName(bank, n, names[n]);
      bank.records[static_cast<size_t>(n)] = SeededRecord(n + 1);
      ids_.push_back(library::SoundIdOf(bank.records[static_cast<size_t>(n)]));
    }
    ASSERT_TRUE(Import({Write("bank.TVX", bank)}).ok());
  }
  std::string Error(const std::string& query) { return Lib().Search(query, 0).error; }
  std::vector<library::SoundId> ids_;  // Slow Pad, Warm Pad, Fat Bass, Sync Lead
};

TEST_F(ListsTest, ASavedSearchIsEvaluatedWhenUsedAndAFixedListKeepsItsSounds) {
  EXPECT_EQ(Lib().SaveSearch("Pads", "pad"), "");
  EXPECT_EQ(Lib().AddToList("keepers", {ids_[2], ids_[0]}), "");
  EXPECT_EQ(Lib().AddToList("keepers", {ids_[0]}), "");  // already there: kept once
  EXPECT_EQ(Search("list:pads"), (Texts{"Slow Pad", "Warm Pad"}));
  EXPECT_EQ(Search("list:KEEPERS"), (Texts{"Fat Bass", "Slow Pad"}));
  EXPECT_EQ(Search("-list:keepers"), (Texts{"Sync Lead", "Warm Pad"}));
  // The saved search sees the library as it is now: a pad tagged after it was saved, another
  // alternative with the list.
  EXPECT_EQ(Lib().SaveSearch("pads", "tag:dark"), "");
  EXPECT_EQ(Lib().Tag(ids_[3], {"dark"}, {}), "");
  EXPECT_EQ(Search("list:pads , list:keepers"), (Texts{"Fat Bass", "Slow Pad", "Sync Lead"}));
  std::string error;
  std::vector<library::SoundList> lists = Lib().Lists(error);
  ASSERT_EQ(lists.size(), 2u) << error;
  EXPECT_EQ(lists[0].name, "keepers");
  EXPECT_FALSE(lists[0].query);
  EXPECT_EQ(lists[0].sounds, 2);
  EXPECT_EQ(lists[1].name, "pads");
  EXPECT_EQ(lists[1].query.value_or(""), "tag:dark");
}

TEST_F(ListsTest, ListsNameListsAndAListThatWouldNameItselfIsRefused) {
  ASSERT_EQ(Lib().AddToList("keepers", {ids_[0], ids_[2]}), "");
  ASSERT_EQ(Lib().SaveSearch("kept-pads", "list:keepers pad"), "");
  ASSERT_EQ(Lib().SaveSearch("best", "list:kept-pads , lead"), "");
  EXPECT_EQ(Search("list:best"), (Texts{"Slow Pad", "Sync Lead"}));

  struct Case {
    const char* name;
    const char* query;
    const char* refusal;
  } cases[] = {
      {"loop", "list:loop", "list:loop: the list names itself (loop > loop)"},
      {"kept-pads", "list:best", "list:kept-pads: the list names itself (kept-pads > best > kept-pads)"},
      {"other", "list:nowhere", "list:nowhere: no such list"},
      {"keepers", "pad", "list keepers is a fixed list; delete it first to keep a search under its name"},
      {"two words", "pad", "list \"two words\": a name of letters, digits, - and _ only"},
      {"broken", "cutoff:500", "query: cutoff:500: 500 is outside cutoff's range 0-127"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lib().SaveSearch(c.name, c.query), c.refusal) << c.name;
  // Nothing refused was kept: kept-pads is still what it was.
  EXPECT_EQ(Search("list:best"), (Texts{"Slow Pad", "Sync Lead"}));
  std::string error;
  EXPECT_EQ(Lib().Lists(error).size(), 3u);
  EXPECT_EQ(Error("list:nowhere"), "list:nowhere: no such list");

  // A list another names stays; the outermost goes first, then the one it named.
  EXPECT_EQ(Lib().DeleteList("kept-pads"), "list kept-pads is named by list best; change or delete that first");
  EXPECT_EQ(Lib().AddToList("best", {ids_[1]}), "list best is a saved search; its sounds are what it matches");
  EXPECT_EQ(Lib().DeleteList("best"), "");
  EXPECT_EQ(Lib().DeleteList("kept-pads"), "");
  EXPECT_EQ(Lib().DeleteList("kept-pads"), "no list kept-pads");
  EXPECT_EQ(Search("list:keepers"), (Texts{"Fat Bass", "Slow Pad"}));
}

TEST_F(ListsTest, AFixedListTakesAllItsSoundsOrNone) {
  EXPECT_EQ(Lib().AddToList("keepers", {ids_[0], 0x1234}), "no sound 0000000000001234");
  std::string error;
  EXPECT_TRUE(Lib().Lists(error).empty());
  EXPECT_EQ(Error("list:keepers"), "list:keepers: no such list");
}

TEST_F(ListsTest, NotesAreKeptPartByPartAndFoundByAuthorAndComment) {
  EXPECT_EQ(Lib().SetNote({ids_[0], ids_[1]}, "Jo Bloggs", "Warm, for the slow songs"), "");
  EXPECT_EQ(Lib().SetNote({ids_[1]}, std::nullopt, "too bright"), "");  // the author stays
  EXPECT_EQ(Lib().SetNote({ids_[2]}, "Ann Other", std::nullopt), "");
  std::string error;
  std::optional<library::SoundDetail> warm = Lib().Show(ids_[1], error);
  ASSERT_TRUE(warm) << error;
  EXPECT_EQ(warm->note.author, "Jo Bloggs");
  EXPECT_EQ(warm->note.comment, "too bright");
  EXPECT_EQ(Search("author:bloggs"), (Texts{"Slow Pad", "Warm Pad"}));
  EXPECT_EQ(Search("comment:SLOW"), (Texts{"Slow Pad"}));
  EXPECT_EQ(Search("author:o -comment:bright"), (Texts{"Fat Bass", "Slow Pad"}));
  // Both taken away: no note at all.
  EXPECT_EQ(Lib().SetNote({ids_[2]}, "", ""), "");
  std::optional<library::SoundDetail> bass = Lib().Show(ids_[2], error);
  ASSERT_TRUE(bass);
  EXPECT_EQ(bass->note.author, "");
  EXPECT_EQ(Search("author:other"), Texts{});

  // A refused change changes no sound.
  EXPECT_EQ(Lib().SetNote({ids_[3], 0x1234}, "Someone", std::nullopt), "no sound 0000000000001234");
  EXPECT_EQ(Lib().SetNote({ids_[3]}, "Line\nbreak", std::nullopt), "the author holds a control character");
  EXPECT_EQ(Lib().SetNote({ids_[3]}, std::nullopt, std::string(5000, 'x')), "the comment is longer than 4096 bytes");
  EXPECT_EQ(Search("author:someone"), Texts{});
}

TEST_F(ListsTest, EveryListAndNoteChangeIsUndoneAndRedoneAsOne) {
  ASSERT_EQ(Lib().AddToList("keepers", {ids_[0], ids_[2]}), "");
  ASSERT_EQ(Lib().SaveSearch("pads", "pad -list:keepers"), "");
  ASSERT_EQ(Lib().SetNote({ids_[0], ids_[1]}, "Jo", "warm"), "");
  ASSERT_EQ(Lib().SetNote({ids_[1]}, std::nullopt, "too bright"), "");

  library::JournalStepResult undone = Lib().Undo(2);
  ASSERT_TRUE(undone.ok()) << undone.error;
  EXPECT_EQ(undone.whats, (Texts{"noted the comment of 1 sound", "noted 2 sounds"}));
  EXPECT_EQ(Search("author:jo"), Texts{});
  EXPECT_EQ(Search("list:pads"), (Texts{"Warm Pad"}));
  ASSERT_TRUE(Lib().Undo(1).ok());  // the saved search
  EXPECT_EQ(Error("list:pads"), "list:pads: no such list");
  library::JournalStepResult redone = Lib().Redo(3);
  ASSERT_TRUE(redone.ok()) << redone.error;
  EXPECT_EQ(redone.whats, (Texts{"saved list pads: pad -list:keepers", "noted 2 sounds",
                                 "noted the comment of 1 sound"}));
  EXPECT_EQ(Search("comment:bright"), (Texts{"Warm Pad"}));
  EXPECT_EQ(Lib().DeleteList("pads"), "");
  ASSERT_TRUE(Lib().Undo(1).ok());
  EXPECT_EQ(Search("list:pads"), (Texts{"Warm Pad"}));
  // A refused change leaves no entry: the undo reaches the one before it.
  EXPECT_NE(Lib().AddToList("pads", {ids_[3]}), "");
  library::JournalStepResult last = Lib().Undo(1);
  EXPECT_EQ(last.whats, (Texts{"noted the comment of 1 sound"}));
}

}  // namespace
}  // namespace library_test
