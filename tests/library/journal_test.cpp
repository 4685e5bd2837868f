// The journal: every change of the library one entry, undone newest first and redone in turn,
// all of a step or none; a bank file put back only when it holds what the export left; a new
// change ending what could be redone; the check of the journal's entries.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "interchange/bank_io.h"
#include "library_content.h"
#include "library_fixture.h"

namespace library_test {
namespace {

class JournalTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    for (int n = 0; n < 4; ++n) {
      SetName(bank_, n, "Sound " + std::to_string(n));
      bank_.records[static_cast<size_t>(n)] = SeededRecord(n + 1);
    }
    bank_path_ = Write("sounds.TVX", bank_);
  }
  std::vector<library::SoundId> Ids(const std::string& query) {
    std::vector<library::SoundId> ids;
    for (const auto& row : Lib().Search(query, 0).rows) ids.push_back(row.id);
    return ids;
  }
  std::vector<std::string> Log() {
    std::string error;
    std::vector<std::string> lines;
    for (const library::JournalLine& line : Lib().Log(0, error))
      lines.push_back(line.what + " / " + std::to_string(line.sounds) + (line.undone ? " (undone)" : ""));
    EXPECT_EQ(error, "");
    return lines;
  }
  std::string Content() { return LibraryContent(LibraryFile(), false); }
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  PatchBankData bank_{};
  std::string bank_path_;
};

TEST_F(JournalTest, EveryChangeIsOneEntryUndoneNewestFirstAndRedoneInTurn) {
  Lib();
  std::string empty = Content();
  ASSERT_TRUE(Import({bank_path_}).ok());
  std::string imported = Content();
  std::vector<library::SoundId> all = Ids("sound");
  ASSERT_EQ(all.size(), 4u);
  std::vector<library::SoundId> two(all.begin(), all.begin() + 2);
  ASSERT_EQ(Lib().Tag(two, {"Warm", "pad"}, {}), "");
  ASSERT_EQ(Lib().Tag(two, {}, {"pad"}), "");
  ASSERT_EQ(Lib().Tag(all[3], {"soft"}, {"warm"}), "");
  ASSERT_EQ(Lib().Rename(all[2], "Brass 2"), "");
  ASSERT_EQ(Lib().SetFavourite(two, true), "");
  ASSERT_EQ(Lib().SetFavourite(two, false), "");
  ASSERT_EQ(Lib().SetHidden(all, true), "");
  ASSERT_EQ(Lib().SetHidden(all[0], false), "");
  std::string error;
  PatchBankData received = bank_;
  SetName(received, 9, "New One");
  received.records[9] = SeededRecord(99);
  ASSERT_EQ(Lib().AddSnapshot(received, 1000, error), 1) << error;
  std::string changed = Content();

  std::string short_id = library::SoundIdHex(all[2]).substr(0, 8);
  std::vector<std::string> expected = {
      "received snapshot 1 / 5",
      "unhid 1 sound / 1",
      "hid 4 sounds / 4",
      "unfavourited 2 sounds / 2",
      "favourited 2 sounds / 2",
      "renamed " + short_id + ": Brass 2 / 1",
      "retagged 1 sound: +soft -warm / 1",
      "untagged 2 sounds: pad / 2",
      "tagged 2 sounds: warm, pad / 2",
      "imported 1 file: 4 new sounds / 4",
  };
  EXPECT_EQ(Log(), expected);
  std::vector<std::string> whats;
  for (const std::string& line : expected) whats.push_back(line.substr(0, line.find(" / ")));
  EXPECT_EQ(Lib().Log(3, error).size(), 3u);

  library::JournalStepResult undone = Lib().Undo(9);
  ASSERT_TRUE(undone.ok()) << undone.error;
  EXPECT_EQ(undone.whats, std::vector<std::string>(whats.begin(), whats.begin() + 9));
  EXPECT_EQ(Content(), imported);
  ASSERT_TRUE(Lib().Undo(1).ok());
  EXPECT_EQ(Content(), empty);
  EXPECT_EQ(Lib().Undo(1).error, "nothing to undo");
  EXPECT_EQ(Log().front(), "received snapshot 1 / 5 (undone)");

  library::JournalStepResult redone = Lib().Redo(10);
  ASSERT_TRUE(redone.ok()) << redone.error;
  EXPECT_EQ(redone.whats, std::vector<std::string>(whats.rbegin(), whats.rend()));
  EXPECT_EQ(Content(), changed);
  EXPECT_EQ(Lib().Redo(1).error, "nothing to redo");
  EXPECT_EQ(Lib().CheckJournal(), "");
}

TEST_F(JournalTest, AStepOfMoreThanThereIsOrAChangedRowChangesNothing) {
  ASSERT_TRUE(Import({bank_path_}).ok());
  library::SoundId id = Ids("sound 1").at(0);
  ASSERT_EQ(Lib().Tag(id, {"warm"}, {}), "");
  std::string before = Content();
  EXPECT_EQ(Lib().Undo(3).error, "only 2 changes to undo; nothing undone");
  EXPECT_EQ(Lib().Redo(1).error, "nothing to redo");
  EXPECT_EQ(Content(), before);

  // A change the journal did not see: the tag's row is no longer as the tagging left it.
  Sql("UPDATE tags SET state = 2 WHERE tag = 'warm'");
  before = Content();
  EXPECT_EQ(Lib().Undo(2).error,
            "cannot undo \"tagged 1 sound: warm\": the library's tags changed since; nothing undone");
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(Log().front(), "tagged 1 sound: warm / 1");
}

TEST_F(JournalTest, ANewChangeEndsWhatCouldBeRedone) {
  ASSERT_TRUE(Import({bank_path_}).ok());
  library::SoundId id = Ids("sound 1").at(0);
  ASSERT_EQ(Lib().Tag(id, {"warm"}, {}), "");
  ASSERT_TRUE(Lib().Undo(1).ok());
  ASSERT_EQ(Lib().SetFavourite(id, true), "");
  EXPECT_EQ(Lib().Redo(1).error, "nothing to redo");
  EXPECT_EQ(Log(), (std::vector<std::string>{"favourited 1 sound / 1", "imported 1 file: 4 new sounds / 4"}));
  // A change that changes nothing (the sound is a favourite already) leaves no entry, and an
  // import of what the library holds neither.
  ASSERT_EQ(Lib().SetFavourite(id, true), "");
  ASSERT_TRUE(Import({bank_path_}).ok());
  EXPECT_EQ(Log().size(), 2u);
  // A refused change leaves none either.
  EXPECT_NE(Lib().Tag({id, 12345}, {"x"}, {}), "");
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(JournalTest, ABankFileGoesBackOnlyWhenItHoldsWhatTheExportLeft) {
  ASSERT_TRUE(Import({bank_path_}).ok());
  PatchBankData target{};
  SetName(target, 5, "Old");
  std::string path = Write("target.syx", target);
  Bytes before = ReadFile(path);
  PatchBankData changed = target;
  SetName(changed, 6, "New");
  Bytes after;
  ASSERT_EQ(interchange::EncodeBank(interchange::BankFormat::kSyx, changed, interchange::AllPatches(), after), "");
  ASSERT_EQ(Lib().ReplaceBankFile(path, before, after, "exported 1 sound into patches 6-6 of target.syx", 1), "");
  EXPECT_EQ(ReadFile(path), after);
  EXPECT_EQ(Log().front(), "exported 1 sound into patches 6-6 of target.syx / 1");

  ASSERT_TRUE(Lib().Undo(1).ok());
  EXPECT_EQ(ReadFile(path), before);
  ASSERT_TRUE(Lib().Redo(1).ok());
  EXPECT_EQ(ReadFile(path), after);

  // Someone else's change: the undo refuses, and neither the file nor the library changes.
  SetName(changed, 7, "Theirs");
  ASSERT_EQ(interchange::WriteBankFile(path, changed), "");
  Bytes theirs = ReadFile(path);
  std::string content = LibraryContent(LibraryFile(), true);
  EXPECT_EQ(Lib().Undo(2).error, "cannot undo \"exported 1 sound into patches 6-6 of target.syx\": " +
                                     std::filesystem::canonical(path).string() +
                                     " has changed since; nothing undone");
  EXPECT_EQ(ReadFile(path), theirs);
  EXPECT_EQ(LibraryContent(LibraryFile(), true), content);

  // A step cut short between the file and the commit: the file already holds its bytes before.
  WriteFile(path, before);
  ASSERT_TRUE(Lib().Undo(1).ok());
  EXPECT_EQ(ReadFile(path), before);
  std::filesystem::remove(path);
  EXPECT_NE(Lib().Redo(1).error.find("cannot redo"), std::string::npos);
  EXPECT_EQ(Lib().CheckJournal(), "");
}

TEST_F(JournalTest, TheCheckFindsAnEntryThatIsNotWellFormed) {
  ASSERT_TRUE(Import({bank_path_}).ok());
  library::SoundId id = Ids("sound 1").at(0);
  ASSERT_EQ(Lib().Tag(id, {"warm"}, {}), "");
  ASSERT_EQ(Lib().Tag(id, {"pad"}, {}), "");
  ASSERT_EQ(Lib().CheckJournal(), "");
  struct Case {
    const char* damage;
    const char* repair;
    const char* fault;
  } cases[] = {
      {"UPDATE journal SET kind = 'breed' WHERE id = 3", "UPDATE journal SET kind = 'tag' WHERE id = 3",
       "journal entry 3: a kind this program does not know (\"breed\")"},
      {"UPDATE journal SET undone = 1 WHERE id = 1", "UPDATE journal SET undone = 0 WHERE id = 1",
       "journal entry 2: done after entry 1, which is undone"},
      {"INSERT INTO journal_banks VALUES (9, '/x', x'', x'')", "DELETE FROM journal_banks",
       "journal bank file of entry 9: no such entry"},
      {"UPDATE journal SET changes = x'0102030405' WHERE id = 2", "",
       "journal entry 2: its changes cannot be read"},
      // A column count that runs past the end: SQLite's own reader loses itself in it.
      {"UPDATE journal SET changes = x'542e00020074616773001700016afbe678fd89b7c903037061640100000000000000000000010000000000000002' WHERE id = 3", "",
       "journal entry 2: its changes cannot be read"},
  };
  for (const Case& c : cases) {
    Sql(c.damage);
    EXPECT_EQ(Lib().CheckJournal(), c.fault) << c.damage;
    if (*c.repair) Sql(c.repair);
  }
  EXPECT_EQ(Lib().Undo(1).error,
            "cannot undo \"tagged 1 sound: pad\": its changes cannot be read; nothing undone");
}

TEST_F(JournalTest, ALibraryOfTheFirstSchemaGetsAnEmptyJournalAndKeepsItsSounds) {
  ASSERT_TRUE(Import({bank_path_}).ok());
  library_.reset();
  Sql("DROP TABLE journal; DROP TABLE journal_banks; PRAGMA user_version = 1");
  std::string before = Content();
  EXPECT_EQ(Lib().Undo(1).error, "nothing to undo");
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(Lib().SoundCount(), 4);
  ASSERT_EQ(Lib().SetHidden(Ids("sound 2").at(0), true), "");
  EXPECT_EQ(Log(), std::vector<std::string>{"hid 1 sound / 1"});
}

}  // namespace
}  // namespace library_test
