// Sounds the operations made, in the library: one transaction, the lineage as it was given, a
// sound already there left as it was, the children's parents found again.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "library/breeding.h"
#include "library/schema.h"
#include "library_fixture.h"

namespace library_test {
namespace {

constexpr int kCutoff = 25, kVcaAttack = 34;

class LineageTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    SetName(bank_, 0, "Brass");
    bank_.records[0] = RecordOf({{kCutoff, 60}, {kVcaAttack, 5}});
    SetName(bank_, 1, "Pad");
    bank_.records[1] = RecordOf({{kCutoff, 90}, {kVcaAttack, 12}, {13, 1}});
    ASSERT_TRUE(Import({Write("bank.TVX", bank_)}).ok());
    brass_ = *Lib().Row(library::SoundIdOf(bank_.records[0]));
    pad_ = *Lib().Row(library::SoundIdOf(bank_.records[1]));
  }
  PatchBankData bank_{};
  library::SoundRow brass_, pad_;
};

TEST_F(LineageTest, ChildrenKnowTheirParentsAndHowTheyWereMade) {
  library::OperationRequest request;
  request.kind = library::OperationKind::kBreed;
  request.parents = {brass_, pad_};
  request.avoided = {pad_};
  request.amount = 30;
  request.count = 3;
  request.seed = 99;
  std::vector<library::NewSound> children = library::MakeChildren(request, 1'800'000'000);
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[2].name, "Br x Pad 3");
  library::AddedSounds added = Lib().AddSounds(children);
  ASSERT_TRUE(added.ok()) << added.error;
  ASSERT_EQ(added.ids.size(), 3u);

  std::string error;
  std::optional<library::SoundDetail> detail = Lib().Show(added.ids[1], error);
  ASSERT_TRUE(detail) << error;
  EXPECT_TRUE(detail->sightings.empty());
  ASSERT_TRUE(detail->lineage);
  const library::Lineage& lineage = *detail->lineage;
  EXPECT_EQ(lineage.operation, "breed");
  EXPECT_EQ(lineage.parents, (std::vector<library::SoundId>{brass_.id, pad_.id}));
  EXPECT_EQ(lineage.avoided, std::vector<library::SoundId>{pad_.id});
  EXPECT_DOUBLE_EQ(lineage.amount, 30);
  EXPECT_EQ(lineage.seed, 99u);
  EXPECT_EQ(lineage.made, 1'800'000'000);
  EXPECT_EQ(detail->sound.record, children[1].record);
  // An imported sound has no lineage.
  EXPECT_FALSE(Lib().Show(brass_.id, error)->lineage);
  EXPECT_EQ(Lib().SoundCount(), 5);
}

TEST_F(LineageTest, ASoundAlreadyThereStaysAsItWas) {
  // Mutate at 0 gives the parent itself: it stays, with no lineage of its own making.
  library::OperationRequest request;
  request.kind = library::OperationKind::kMutate;
  request.parents = {brass_};
  request.amount = 0;
  library::AddedSounds added = Lib().AddSounds(library::MakeChildren(request, 1));
  ASSERT_TRUE(added.ok()) << added.error;
  EXPECT_EQ(added.ids, std::vector<library::SoundId>{brass_.id});
  std::string error;
  std::optional<library::SoundDetail> detail = Lib().Show(brass_.id, error);
  EXPECT_FALSE(detail->lineage);
  EXPECT_EQ(detail->sound.name, brass_.name);
  EXPECT_EQ(detail->sightings.size(), 1u);

  // Pad's group onto Brass: a new sound, named after Brass; made again, it is not added twice.
  request.kind = library::OperationKind::kCopyGroup;
  request.parents = {pad_, brass_};
  request.group = request.onto = 8;  // vca_envelope
  std::vector<library::NewSound> copy = library::MakeChildren(request, 2);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0].name, "Brass");
  ASSERT_TRUE(Lib().AddSounds(copy).ok());
  ASSERT_TRUE(Lib().AddSounds(copy).ok());
  EXPECT_EQ(Lib().SoundCount(), 3);
  detail = Lib().Show(library::SoundIdOf(copy[0].record), error);
  ASSERT_TRUE(detail && detail->lineage);
  EXPECT_EQ(detail->lineage->operation, "copy-group");
  EXPECT_EQ(detail->lineage->detail, "vca_envelope>vca_envelope");
}

// child:, parent: and bred: find the lineage again; hidden ancestors are listed by the first two.
TEST_F(LineageTest, QueriesFollowTheLineage) {
  library::OperationRequest request;
  request.kind = library::OperationKind::kMutate;
  request.parents = {brass_};
  request.amount = 50;
  request.count = 2;
  request.seed = 1;
  std::vector<library::NewSound> first = library::MakeChildren(request, 1);
  first[0].name = "Hidden One";
  first[0].hidden = true;
  first[1].name = "Second";
  ASSERT_TRUE(Lib().AddSounds(first).ok());
  library::SoundRow hidden_one = *Lib().Row(library::SoundIdOf(first[0].record));
  request.kind = library::OperationKind::kBlend;
  request.parents = {hidden_one, pad_};
  std::vector<library::NewSound> blend = library::MakeChildren(request, 2);
  blend[0].name = "Grandchild";
  ASSERT_TRUE(Lib().AddSounds(blend).ok());
  const std::string brass = library::SoundIdHex(brass_.id).substr(0, 6);
  const std::string hidden = library::SoundIdHex(hidden_one.id);
  const std::string grandchild = library::SoundIdHex(library::SoundIdOf(blend[0].record)).substr(0, 10);
  struct Case {
    std::string query;
    std::vector<std::string> names;
  } cases[] = {
      {"child:" + brass, {"Hidden One", "Second"}},
      {"child:" + hidden, {"Grandchild"}},
      {"parent:" + grandchild, {"Hidden One", "Pad"}},
      {"parent:" + grandchild + " -hidden:1", {"Pad"}},
      {"bred:1", {"Grandchild", "Second"}},
      {"bred:0", {"Brass", "Pad"}},
      {"-bred:0", {"Grandchild", "Second"}},
      {"child:" + hidden + " , parent:" + hidden, {"Brass", "Grandchild"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.query), c.names) << c.query;
  for (const char* wrong : {"child:12", "parent:xyzw", "bred:2"})
    EXPECT_FALSE(Lib().Search(wrong, 0).ok()) << wrong;
  EXPECT_EQ(Lib().Search("child:zz", 0).error, "child:zz: child: needs a sound id (4 to 16 hex digits)");
}

// Saving children is one entry of the journal: undo takes them and their lineage out again, redo
// brings them back.
TEST_F(LineageTest, UndoTakesTheChildrenOut) {
  library::OperationRequest request;
  request.kind = library::OperationKind::kCross;
  request.parents = {brass_, pad_};
  request.count = 2;
  request.seed = 8;
  ASSERT_TRUE(Lib().AddSounds(library::MakeChildren(request, 5)).ok());
  EXPECT_EQ(Lib().SoundCount(), 4);
  library::JournalStepResult undone = Lib().Undo(1);
  ASSERT_TRUE(undone.ok()) << undone.error;
  EXPECT_EQ(undone.whats, std::vector<std::string>{"made 2 sounds by cross"});
  EXPECT_EQ(Lib().SoundCount(), 2);
  EXPECT_TRUE(Search("bred:1").empty());
  EXPECT_TRUE(Search("child:" + library::SoundIdHex(brass_.id)).empty());
  ASSERT_TRUE(Lib().Redo(1).ok());
  EXPECT_EQ(Search("bred:1").size(), 2u);
  EXPECT_EQ(Lib().CheckJournal(), "");
}

// A library of the version before lineage is brought up to date on opening, its sounds kept.
TEST_F(LineageTest, ALibraryWithoutLineageGainsIt) {
  library_.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
  const std::string before = "DROP TABLE lineage; DROP TABLE lineage_parents; PRAGMA user_version=" +
                             std::to_string(library::kSchemaVersion - 1);
  ASSERT_EQ(sqlite3_exec(db, before.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  library::OperationRequest request;
  request.kind = library::OperationKind::kInit;
  library::AddedSounds added = Lib().AddSounds(library::MakeChildren(request, 4));
  ASSERT_TRUE(added.ok()) << added.error;
  EXPECT_EQ(Search("bred:1"), std::vector<std::string>{"Init"});
  EXPECT_EQ(Lib().SoundCount(), 3);
}

// All of them or none: the store refusing the second child leaves out the first too.
TEST_F(LineageTest, AFailingStoreAddsNothing) {
  library::OperationRequest request;
  request.kind = library::OperationKind::kCross;
  request.parents = {brass_, pad_};
  request.count = 2;
  request.seed = 5;
  std::vector<library::NewSound> children = library::MakeChildren(request, 3);
  ASSERT_EQ(children.size(), 2u);
  ASSERT_NE(children[0].record, children[1].record);
  library_.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
  std::string trigger = "CREATE TRIGGER refuse BEFORE INSERT ON lineage WHEN NEW.child = " +
                        std::to_string(library::RowKeyOf(library::SoundIdOf(children[1].record))) +
                        " BEGIN SELECT RAISE(ABORT, 'refused here'); END";
  ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  library::AddedSounds added = Lib().AddSounds(children);
  EXPECT_FALSE(added.ok());
  EXPECT_NE(added.error.find("refused here"), std::string::npos) << added.error;
  EXPECT_NE(added.error.find("the library is as it was"), std::string::npos) << added.error;
  EXPECT_TRUE(added.ids.empty());
  EXPECT_EQ(Lib().SoundCount(), 2);
}

}  // namespace
}  // namespace library_test
