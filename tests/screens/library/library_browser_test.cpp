// The library browser on the headless terminal: filtering, scrolling, marking, tagging, likeness
// order, export and sending to the simulated instrument; marks off the list, F4 undone, the
// program field and ids longer than eight digits.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "interchange/bank_file_lock.h"
#include "screens/library/browser_fixture.h"
#include "ui/key_codes.h"

namespace {

std::string Pad(std::string text) {
  text.resize(78, ' ');
  return text;
}

std::vector<std::string> Names(std::initializer_list<const char*> names) {
  return std::vector<std::string>(names.begin(), names.end());
}

TEST_F(BrowserTest, TypingFiltersTheListAtOnceAndABadQueryKeepsTheLastGoodList) {
  MakeFamilies();
  terminal.Type("bra");                 // keys 1-3
  terminal.Type(" -");                  // 4-5: a lone "-" is an error
  terminal.Press({key::kBackspace, key::kBackspace});  // 6-7
  terminal.Press(key::kCtrlU);          // 8
  terminal.Type("pad , lead 2");        // 9-20
  terminal.Press(key::kEsc);            // 21
  EXPECT_FALSE(RunBrowser());
  ASSERT_EQ(terminal.frames().size(), 21u);
  // Before any key: every sound, by name.
  EXPECT_EQ(ListNames(After(0)).at(0), "BASS 1");
  EXPECT_EQ(ListNames(After(3)), Names({"BRASS 1", "BRASS 2", "BRASS 3", "BRASS 4", "BRASS 5"}));
  EXPECT_EQ(At(After(3), 0, 0, 12), "Search: bra ");
  EXPECT_NE(Status(After(3)).find("25 sounds  5 listed  0 marked"), std::string::npos)
      << Status(After(3));

  // The error on the status line, the list as it was.
  EXPECT_EQ(ListNames(After(5)).size(), 5u);
  EXPECT_NE(Status(After(5)).find("a lone \"-\""), std::string::npos) << Status(After(5));
  EXPECT_EQ(Status(After(5)).find("listed"), std::string::npos);

  // Backspace back to a good query; Ctrl-U clears; Esc on a line clears it too.
  EXPECT_NE(Status(After(7)).find(" 5 listed"), std::string::npos) << Status(After(7));
  EXPECT_NE(Status(After(8)).find("25 listed"), std::string::npos) << Status(After(8));
  std::vector<std::string> either = ListNames(After(20));
  std::sort(either.begin(), either.end());
  EXPECT_EQ(either, Names({"LEAD 2", "PAD 1", "PAD 2", "PAD 3", "PAD 4", "PAD 5"}));
  EXPECT_EQ(At(0, 8, 12), std::string(12, ' '));
  EXPECT_EQ(ListNames().size(), 13u);
}

TEST_F(BrowserTest, TheBarScrollsTheListAndStaysInView) {
  MakeFamilies();
  struct Case {
    std::vector<int> keys;
    int bar_line;
    const char* first_name;
    const char* current;
  };
  // 25 sounds in name order, 13 lines shown.
  const Case cases[] = {
      {{key::kDown, key::kDown}, 2, "BASS 1", "BASS 3"},
      {{key::kUp}, 0, "BASS 1", "BASS 1"},
      {std::vector<int>(13, key::kDown), 12, "BASS 2", "LEAD 4"},
      {{key::kPgDn}, 12, "BASS 2", "LEAD 4"},
      {{key::kPgDn, key::kPgDn}, 12, "LEAD 3", "STRINGS 5"},
      {{key::kEnd}, 12, "LEAD 3", "STRINGS 5"},
      {{key::kEnd, key::kHome}, 0, "BASS 1", "BASS 1"},
      {{key::kEnd, key::kPgUp}, 0, "LEAD 2", "LEAD 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    ui::InitialiseVideo(terminal);
    for (int code : c.keys) terminal.Press(code);
    EXPECT_FALSE(RunBrowser());
    EXPECT_EQ(BarLine(), c.bar_line);
    EXPECT_EQ(ListNames().at(0), c.first_name);
    std::string header = At(1, 39, 39);
    EXPECT_NE(header.find(c.current), std::string::npos) << header;
  }
}

TEST_F(BrowserTest, TabMarksAndMovesDownAndMarksOutliveTheSearch) {
  MakeFamilies();
  terminal.Type("brass");
  terminal.Press({key::kTab, key::kTab, key::kUp, key::kTab});
  terminal.Press(key::kCtrlU);
  terminal.Type("pad 3");
  terminal.Press(key::kTab);
  terminal.Press(key::kCtrlU);
  EXPECT_FALSE(RunBrowser());
  // BRASS 1 marked; BRASS 2 marked then unmarked; PAD 3 marked.
  EXPECT_NE(Status().find("2 marked"), std::string::npos) << Status();
  for (int line = 0; line < 13; ++line) {
    std::string name = ListName(line);
    bool marked = At(2 + line, 0, 1) == "\xFE";
    EXPECT_EQ(marked, name == "BRASS 1   " || name == "PAD 3     ") << name;
  }
}

TEST_F(BrowserTest, F2TagsTheMarkedSoundsOrTheOneUnderTheBar) {
  MakeFamilies();
  ASSERT_EQ(library->Tag(library->Search("strings 1", 1).rows.at(0).id, {"old"}, {}), "");
  terminal.Type("strings");
  terminal.Press({key::kTab, key::kTab, key::kF2});
  terminal.Type("+warm -old soft");
  terminal.Press(key::kEnter);
  EXPECT_FALSE(RunBrowser());
  std::vector<std::string> warm, old;
  for (const auto& row : library->Search("tag:warm", 0).rows) warm.push_back(row.name);
  for (const auto& row : library->Search("tag:old", 0).rows) old.push_back(row.name);
  EXPECT_EQ(warm, Names({"STRINGS 1", "STRINGS 2"})) << ::testing::PrintToString(warm);
  EXPECT_TRUE(old.empty());
  EXPECT_EQ(library->Search("tag:soft", 0).rows.size(), 2u);
  // The list shows the new tags at once.
  EXPECT_EQ(At(2, 22, 9), "soft,warm");

  // Nothing marked: the sound under the bar. F3 favours it, F4 hides it.
  ui::InitialiseVideo(terminal);
  terminal.Type("lead 4");
  terminal.Press({key::kF2});
  terminal.Type("solo");
  terminal.Press({key::kEnter, key::kF3, key::kF4});
  EXPECT_FALSE(RunBrowser());
  // The heart shows once F3 is done, before F4.
  EXPECT_EQ(At(After(terminal.frames().size() - 1), 2, 1, 1), "\x03");
  EXPECT_TRUE(library->Search("tag:solo", 0).rows.empty());
  auto lead = library->Search("tag:solo hidden:1", 0).rows;
  ASSERT_EQ(lead.size(), 1u);
  EXPECT_EQ(lead[0].name, "LEAD 4");
  EXPECT_TRUE(lead[0].favourite);
  EXPECT_EQ(library->Search("hidden:1", 0).rows.size(), 1u);
}

TEST_F(BrowserTest, F5OrdersByLikenessAndF6KeepsTheNearDuplicates) {
  // Levels 50, 51, 53, 60, 90: each further from the first.
  MakeLibrary({{"FAR", Levels(90)}, {"NEAR", Levels(51)}, {"MIDDLE", Levels(60)},
               {"ORIGIN", Levels(50)}, {"CLOSE", Levels(53)}});
  terminal.Type("origin");
  terminal.Press({key::kF5});
  EXPECT_FALSE(RunBrowser());
  std::string id = library->Search("origin", 1).rows.at(0).short_id;
  EXPECT_EQ(At(0, 0, 8 + 5 + id.size()), "Search: like:" + id);
  EXPECT_EQ(ListNames(), Names({"ORIGIN", "NEAR", "CLOSE", "MIDDLE", "FAR"}));

  ui::InitialiseVideo(terminal);
  terminal.Press({key::kCtrlU});
  terminal.Type("origin");
  terminal.Press({key::kF6});
  EXPECT_FALSE(RunBrowser());
  std::vector<std::string> near = ListNames();
  ASSERT_GE(near.size(), 2u);
  EXPECT_EQ(near[0], "ORIGIN");
  EXPECT_EQ(near[1], "NEAR");
  EXPECT_EQ(std::count(near.begin(), near.end(), "FAR"), 0);
  EXPECT_NE(Status().find("Near duplicates"), std::string::npos) << Status();
}

TEST_F(BrowserTest, F7ExportsTheMarkedSoundsAndAsksBeforeReplacingAFile) {
  MakeFamilies();
  std::string out = folder + "/picked.json";
  terminal.Type("bass");
  terminal.Press({key::kDown, key::kTab, key::kUp, key::kUp, key::kTab, key::kF7});
  terminal.Type(out);
  terminal.Press(key::kEnter);
  EXPECT_FALSE(RunBrowser());
  PatchBankData bank{};
  ASSERT_TRUE(interchange::ReadBankFile(out, bank).error.empty());
  // In the order marked: BASS 2, then BASS 1, each under its library name.
  EXPECT_EQ(std::string(NameCells(bank.names[0]).data()), "BASS 2    ");
  EXPECT_EQ(std::string(NameCells(bank.names[1]).data()), "BASS 1    ");
  EXPECT_EQ(bank.records[0], PackRecord(Levels(62, 32)));
  EXPECT_EQ(bank.records[1], PackRecord(Levels(61, 31)));
  EXPECT_NE(Status().find("2 sounds exported"), std::string::npos) << Status();

  // Again onto the same file, answering no: the file stays as it was.
  auto before = std::filesystem::last_write_time(out);
  auto size = std::filesystem::file_size(out);
  terminal.Press({key::kF7});
  terminal.Type(out);
  terminal.Press(key::kEnter);
  terminal.Type("n");
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(std::filesystem::last_write_time(out), before);
  EXPECT_EQ(std::filesystem::file_size(out), size);
  bool asked = false;
  for (const auto& frame : terminal.frames())
    for (int row = 0; row < 25; ++row)
      asked = asked || ui::RowText(frame, row).find("File Exists! Overwrite It?") != std::string::npos;
  EXPECT_TRUE(asked);
}

TEST_F(BrowserTest, F7WaitsForAnotherWriterOfTheBankAndGivesUpWithoutWriting) {
  MakeFamilies();
  std::string out = folder + "/held.TVX";
  PatchBankData held{};
  held.names[0] = {'K', 'E', 'P', 'T'};
  ASSERT_EQ(interchange::WriteBankFile(out, held), "");
  auto size = std::filesystem::file_size(out);
  interchange::BankFileLock other;
  ASSERT_EQ(other.Acquire(out), "");
  interchange::SetLockWaitMilliseconds(50);
  terminal.Type("bass");
  terminal.Press({key::kTab, key::kF7});
  terminal.Type(out);
  terminal.Press(key::kEnter);
  terminal.Type("y");
  terminal.Press(key::kEnter);  // the error box
  EXPECT_FALSE(RunBrowser());
  interchange::SetLockWaitMilliseconds(10'000);
  EXPECT_EQ(std::filesystem::file_size(out), size);
  PatchBankData bank{};
  ASSERT_TRUE(interchange::ReadBankFile(out, bank).error.empty());
  EXPECT_EQ(std::string(NameCells(bank.names[0]).data()), "KEPT      ");
  bool said = false;
  for (const auto& frame : terminal.frames())
    for (int row = 0; row < 25; ++row)
      said = said || ui::RowText(frame, row).find("another program is changing this file (waited 50 ms)") !=
                         std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(BrowserTest, F8SendsTenMarkedSoundsToPrograms50To59AfterNamingThem) {
  MakeFamilies();
  for (int n = 0; n < kPatchCount; ++n) prophet.Program(n).fill(0x11);
  // Ten sounds: BASS 1 to 5 and BRASS 1 to 5, the first ten in name order.
  for (int i = 0; i < 10; ++i) terminal.Press(key::kTab);
  terminal.Press(key::kF8);
  terminal.Type("50");
  terminal.Press(key::kEnter);
  terminal.Type("y");
  EXPECT_FALSE(RunBrowser());
  auto rows = library->Search("", 10).rows;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(prophet.Program(50 + i), rows[static_cast<size_t>(i)].record) << i;
  PatchRecord untouched;
  untouched.fill(0x11);
  EXPECT_EQ(prophet.Program(49), untouched);
  EXPECT_EQ(prophet.Program(60), untouched);
  bool named = false;
  for (const auto& frame : terminal.frames())
    for (int row = 0; row < 25; ++row)
      named = named || ui::RowText(frame, row).find("Programs 50-59 Will Be Overwritten! Are You Sure?") !=
                           std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_NE(Status().find("10 sounds sent: Programs 50-59"), std::string::npos) << Status();

  // Ten sounds do not fit from 95 on: nothing is sent.
  int writes = prophet.ProgramWrites();
  terminal.Press(key::kF8);
  terminal.Type("95");
  terminal.Press({key::kEnter, key::kEnter});
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(prophet.ProgramWrites(), writes);
}

TEST_F(BrowserTest, EnterAuditionsThroughProgramZeroAndASilentInstrumentSaysSo) {
  MakeFamilies();
  PatchRecord own;
  own.fill(0x22);
  prophet.Program(0) = own;
  terminal.Press({key::kEnter, key::kEsc});
  EXPECT_FALSE(RunBrowser());
  bool box = false;
  for (const auto& frame : terminal.frames())
    for (int row = 0; row < 25; ++row)
      box = box || ui::RowText(frame, row).find(" Hit Any Key... ") != std::string::npos;
  EXPECT_TRUE(box);
  EXPECT_EQ(prophet.Program(0), own);
  EXPECT_EQ(prophet.SelectedProgram(), 0);

  // No instrument: the editor's message.
  SetMidiBackend(&no_instrument);
  terminal.Press(key::kF9);
  EXPECT_FALSE(RunBrowser());
  EXPECT_NE(ui::RowText(ui::CurrentScreen(), 13).find("Not Sys - Ex!  Error Reading Data!"), std::string::npos);
}

TEST_F(BrowserTest, CtrlZUndoesTheLastChangeAndCtrlYRedoesIt) {
  MakeFamilies();
  std::vector<library::SoundId> strings;
  for (const auto& row : library->Search("strings", 3).rows) strings.push_back(row.id);
  ASSERT_EQ(library->Tag(strings, {"warm"}, {}), "");
  auto warm = [&] { return library->Search("tag:warm", 0).rows.size(); };
  terminal.Type("strings");
  terminal.Press({key::kTab, key::kTab, key::kTab, key::kF2});
  terminal.Type("-warm");
  terminal.Press({key::kEnter, key::kCtrlZ});
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(Status(), Pad("Undone: untagged 3 sounds: warm"));
  EXPECT_EQ(warm(), 3u);
  EXPECT_EQ(At(2, 22, 4), "warm");  // the list shows it at once

  terminal.Press({key::kCtrlY});
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(Status(), Pad("Redone: untagged 3 sounds: warm"));
  EXPECT_EQ(warm(), 0u);
  terminal.Press({key::kCtrlY});
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(Status(), Pad("Nothing to redo"));

  // Three undos: the untagging, the tagging, the import (the library is then empty).
  terminal.Press({key::kCtrlZ, key::kCtrlZ, key::kCtrlZ, key::kCtrlZ});
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(Status(After(terminal.frames().size() - 1)), Pad("Undone: imported 1 file: 25 new sounds"));
  EXPECT_EQ(Status(), Pad("Nothing to undo"));
  EXPECT_EQ(library->SoundCount(), 0);
}

TEST_F(BrowserTest, F10QuitsAndEscOnAnEmptyLineAsksFirst) {
  MakeFamilies();
  terminal.Press({key::kEsc});
  terminal.Type("n");
  EXPECT_FALSE(RunBrowser());
  bool asked = false;
  for (int row = 0; row < 25; ++row)
    asked = asked || ui::RowText(terminal.frames().back(), row).find("Leave The Library?") != std::string::npos;
  EXPECT_TRUE(asked);
  terminal.Press({key::kEsc});
  terminal.Type("y");
  EXPECT_TRUE(RunBrowser());
  terminal.Press(key::kF10);
  EXPECT_TRUE(RunBrowser());
}

// Whether any frame of the last runs shows `text` on some row.
bool Shown(const std::vector<ui::ScreenImage>& frames, const std::string& text) {
  for (const auto& frame : frames)
    for (int row = 0; row < frame.rows(); ++row)
      if (ui::RowText(frame, row).find(text) != std::string::npos) return true;
  return false;
}

TEST_F(BrowserTest, F4AgainAtOnceWithNothingMarkedShowsTheHiddenSoundAgain) {
  MakeFamilies();
  terminal.Type("brass");                 // keys 1-5
  terminal.Press({key::kF4, key::kF4});   // 6: BRASS 1 hidden, 7: shown again
  terminal.Press({key::kF4, key::kDown, key::kF4});  // 8-10: after another key F4 hides anew
  EXPECT_FALSE(RunBrowser());
  // "brass" lists the BASS sounds too, one letter away.
  EXPECT_EQ(ListNames(After(6)).size(), 9u);
  EXPECT_EQ(ListNames(After(6)).at(0), "BRASS 2");
  EXPECT_EQ(ListNames(After(7)), ListNames(After(5)));
  EXPECT_EQ(Attribute(After(7), 3, 3), 52);  // the bar on BRASS 1
  EXPECT_NE(Status(After(7)).find("1 sound shown again"), std::string::npos) << Status(After(7));
  std::vector<std::string> hidden;
  for (const auto& row : library->Search("hidden:1", 0).rows) hidden.push_back(row.name);
  EXPECT_EQ(hidden, Names({"BRASS 1", "BRASS 3"})) << ::testing::PrintToString(hidden);
}

TEST_F(BrowserTest, MarksOffTheListAreCountedAndNamedAndShiftTabTakesEveryMarkOff) {
  MakeFamilies();
  terminal.Type("brass");                     // 1-5
  terminal.Press({key::kTab, key::kCtrlU});   // 6: BRASS 1 marked, 7
  terminal.Type("pad");                       // 8-10
  terminal.Press({key::kTab, key::kF3});      // 11: PAD 1 too, 12: both favourites
  terminal.Press({key::kF2, key::kEsc});      // 13: the tags prompt, 14
  terminal.Press({key::kShiftTab, key::kDown});  // 15: every mark off, 16
  EXPECT_FALSE(RunBrowser());
  EXPECT_NE(Status(After(10)).find("1 marked (1 not listed)"), std::string::npos) << Status(After(10));
  EXPECT_NE(Status(After(12)).find("2 sounds (1 not listed) made favourite"), std::string::npos)
      << Status(After(12));
  EXPECT_EQ(library->Search("fav:1", 0).rows.size(), 2u);
  EXPECT_TRUE(Shown({After(13)}, "[ Tags Of 2 Sounds, 1 Not Listed ]"));
  EXPECT_NE(Status(After(15)).find("Marks taken off 2 sounds"), std::string::npos) << Status(After(15));
  EXPECT_NE(Status().find(" 0 marked"), std::string::npos) << Status();
  EXPECT_EQ(Status().find("not listed"), std::string::npos) << Status();
  for (int line = 0; line < 13; ++line) EXPECT_EQ(At(2 + line, 0, 1), " ") << line;
}

TEST_F(BrowserTest, TheProgramFieldTakesOnlyDigits) {
  MakeFamilies();
  for (const char* typed : {"x", "5x", "-1"}) {
    SCOPED_TRACE(typed);
    ui::InitialiseVideo(terminal);
    const int writes = prophet.ProgramWrites();
    terminal.Press(key::kF8);
    terminal.Type(typed);
    terminal.Press({key::kEnter, key::kEnter});
    EXPECT_FALSE(RunBrowser());
    EXPECT_TRUE(Shown(terminal.frames(), "\"" + std::string(typed) + "\"? A Program Is A Number From 0 To 99!"));
    EXPECT_FALSE(Shown(terminal.frames(), "Will Be Overwritten"));
    EXPECT_EQ(prophet.ProgramWrites(), writes);
  }
}

TEST_F(BrowserTest, IdsAsLongAsTheLibraryNeedsAreShownWhole) {
  MakeFamilies();
  // A library whose sounds two share their first eight digits gives nine (a hundred thousand
  // sounds or so): its setting set by hand.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "/library.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 9 WHERE key = 'short_id_digits'",
                         nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_close(db);
  const std::string id = library->Search("", 1).rows.at(0).short_id;
  ASSERT_EQ(id.size(), 9u);
  EXPECT_FALSE(RunBrowser());
  EXPECT_EQ(At(1, 0, 40), "  Id        Name       Tags       Seen\xB3 ");
  EXPECT_EQ(At(2, 0, 23), "  " + id + " BASS 1     ");
  EXPECT_EQ(At(2, 34, 4), "  1 ");
}

}  // namespace
