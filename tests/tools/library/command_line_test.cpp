// tulvex-library's command line: words that start with "-" kept as query terms, usage errors
// (status 2), failures (status 1) and what the subcommands print.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "command_line.h"
#include "library/library_fixture.h"
#include "support/bank_format_lists.h"

namespace library_test {
namespace {

using Words = std::vector<std::string>;

TEST(ArrangeQueryArgumentsTest, QueryWordsGoBehindTheDashes) {
  struct Case {
    Words in, out;
  } cases[] = {
      {{"search", "pad", "-slow"}, {"search", "--", "pad", "-slow"}},
      {{"--library", "x.sqlite", "search", "-brass", "--limit", "5", "pad"},
       {"--library", "x.sqlite", "search", "--limit", "5", "--", "-brass", "pad"}},
      {{"search", "--limit=3", "--json", "a", ",", "-b"}, {"search", "--limit=3", "--json", "--", "a", ",", "-b"}},
      {{"tag", "abcd", "+pad", "-old"}, {"tag", "--", "abcd", "+pad", "-old"}},
      {{"export", "-cutoff:..9", "--into", "b.TVX", "--at", "10"},
       {"export", "--into", "b.TVX", "--at", "10", "--", "-cutoff:..9"}},
      {{"search", "--", "--limit"}, {"search", "--", "--limit"}},
      {{"show", "-x"}, {"show", "-x"}},  // not a query: left to the parser
      {{"search", "--help"}, {"search", "--help"}},
  };
  for (const Case& c : cases) EXPECT_EQ(library_tool::ArrangeQueryArguments(c.in), c.out);
}

class CommandLineTest : public LibraryTest {
 protected:
  struct Run {
    int status;
    std::string out, err;
  };
  Run Tool(Words arguments) {
    arguments.insert(arguments.begin(), {"--library", LibraryFile()});
    std::ostringstream out, err;
    int status = library_tool::RunLibraryTool(arguments, out, err, false);
    return {status, out.str(), err.str()};
  }
  void MakeLibrary() {
    PatchBankData bank{};
    SetName(bank, 0, "Slow Pad");
    bank.records[0] = RecordOf({{34, 12}});
    SetName(bank, 1, "Brass 1");
    bank.records[1] = RecordOf({{25, 90}});
    Run run = Tool({"import", Write("bank.TVX", bank)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "tulvex-library: 1 file read, 2 patches seen, 2 new sounds, 0 already known, "
              "0 files refused\n");
  }
};

TEST_F(CommandLineTest, UsageErrorsGiveStatusTwo) {
  MakeLibrary();
  struct Case {
    Words arguments;
    std::string err;  // the start of what is written
  } cases[] = {
      {{}, "A subcommand is required"},
      {{"frobnicate"}, "tulvex-library: frobnicate: not a subcommand (tulvex-library --help lists them)\n"},
      {{"search", "--limit", "many"}, "--limit: Value many not in range 0 to 1000000000"},
      {{"history", "100"}, "PROGRAM: Value 100 not in range 0 to 99"},
      {{"export", "pad", "out.txt"}, "tulvex-library: out.txt: " TULVEX_UNKNOWN_EXTENSION},
      {{"export"}, "tulvex-library: export: no OUT bank file given"},
      {{"export", "pad", "out.TVX", "--at", "5"}, "tulvex-library: --at needs --into BANK"},
      {{"tag", "abcd"}, "tulvex-library: tag: no change given (+TAG adds, -TAG removes)"},
      {{"tag", "+pad"}, "tulvex-library: tag: no sound given (tag ID... +TAG -TAG)"},
      {{"restore", "1", "out.doc"}, "tulvex-library: out.doc: unknown extension"},
      {{"receive", "--delay", "0"},
       "--delay: a pacing delay is a whole number of microseconds from 1 to 32767"},
      {{"--delay", "abc"},
       "--delay: a pacing delay is a whole number of microseconds from 1 to 32767"},
      {{"search", "attack:1"}, "tulvex-library: query: \"attack\" is ambiguous: vcf_envelope.attack or vca_envelope.attack\n"},
  };
  for (const Case& c : cases) {
    Run run = Tool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments.size();
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

TEST_F(CommandLineTest, FailuresGiveStatusOneInOneLine) {
  Run run = Tool({"search", "pad"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-library: " + LibraryFile() + ": no library here (tulvex-library import makes one)\n");
  MakeLibrary();
  run = Tool({"show", "ffff"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-library: no sound ffff\n");
  run = Tool({"import", Path("missing.syx"), Path("bank.TVX")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-library: " + Path("missing.syx") + ": No such file or directory\n"
                     "tulvex-library: 0 files read, 0 patches seen, 0 new sounds, 0 already known, "
                     "1 file refused, 1 file imported before\n");
  EXPECT_EQ(Tool({"restore", "1", Path("r.TVX")}).err, "tulvex-library: no snapshot 1\n");
}

// A bank in a folder whose name holds an escape sequence and a byte that is not UTF-8, its
// patch named with control characters: nothing reaches the terminal raw, and --json is valid.
TEST_F(CommandLineTest, TextFromOutsideIsPrintedEscaped) {
  PatchBankData bank{};
  SetName(bank, 0, "\x1b]0;x\x07Pad");
  bank.records[0] = RecordOf({{34, 12}});
  std::string bank_path = Write("d\xff\x1b[2J/bank.TVX", bank);
  Run run = Tool({"import", bank_path, Path("gone\x1b[31m.syx")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-library: " + Path("gone\\x1b[31m.syx") + ": No such file or directory\n"
                     "tulvex-library: 1 file read, 1 patch seen, 1 new sound, 0 already known, 1 file refused\n");
  std::string id = library::SoundIdHex(library::SoundIdOf(bank.records[0]));
  run = Tool({"search", "pad"});
  EXPECT_EQ(run.out, id.substr(0, 8) + "  \\x1b]0;x\\x07Pad    1      ~pad\n");
  run = Tool({"show", id.substr(0, 5)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(Path("d\\xff\\x1b[2J/bank.TVX")), std::string::npos) << run.out;
  run = Tool({"show", "--json", id.substr(0, 5)});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json shown = nlohmann::json::parse(run.out);
  EXPECT_EQ(shown["seen"][0]["source"], Path("d\xef\xbf\xbd\x1b[2J/bank.TVX"));  // U+FFFD for the byte
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

TEST_F(CommandLineTest, SearchShowAndExportPrintWhatTheyFound) {
  MakeLibrary();
  Run run = Tool({"search", "pad", "-brass"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string id = library::SoundIdHex(library::SoundIdOf(RecordOf({{34, 12}})));
  EXPECT_EQ(run.out, id.substr(0, 8) + "  Slow Pad      1      ~pad\n");

  ASSERT_EQ(Tool({"favourite", id.substr(0, 5)}).status, 0);
  ASSERT_EQ(Tool({"tag", id.substr(0, 5), "+warm", "-pad"}).status, 0);
  run = Tool({"search", "--json", "warm"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json list = nlohmann::json::parse(run.out);
  ASSERT_EQ(list.size(), 0u);  // tags are not names
  list = nlohmann::json::parse(Tool({"search", "--json", "tag:warm"}).out);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], id);
  EXPECT_EQ(list[0]["name"], "Slow Pad");
  EXPECT_EQ(list[0]["tags"], nlohmann::json::array({"warm"}));
  EXPECT_EQ(list[0]["suggested_tags"], nlohmann::json::array());
  EXPECT_EQ(list[0]["favourite"], true);
  EXPECT_EQ(list[0]["sightings"], 1);

  run = Tool({"show", id.substr(0, 4)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Sound " + id + "  \"Slow Pad  \"  favourite\nTags: warm\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("VCA Envelope     Attack         0-15      12  vca_envelope.attack\n"),
            std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  \"Slow Pad  \"  program  0  " + Path("bank.TVX") + "  "), std::string::npos);

  run = Tool({"export", "fav:1", "--", Path("favs.syx")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tulvex-library: exported 1 sound into patches 0-0 of " + Path("favs.syx") + "\n");
  Bytes syx = ReadFile(Path("favs.syx"));
  PatchRecord record = RecordOf({{34, 12}});
  Bytes expected{0xF0, 0x01, 0x02, 0x00};
  expected.insert(expected.end(), record.begin(), record.end());
  expected.push_back(0xF7);
  EXPECT_EQ(syx, expected);

  // Into an existing bank from patch 98 on: the others stay.
  run = Tool({"export", "", "--into", Path("bank.TVX"), "--at", "98"});
  ASSERT_EQ(run.status, 0) << run.err;
  Bytes bank = ReadFile(Path("bank.TVX"));
  ASSERT_EQ(bank.size(), 4200u);
  EXPECT_EQ(std::string(bank.begin() + 98 * 42, bank.begin() + 98 * 42 + 10), std::string("Brass 1\0\0\0", 10));
  EXPECT_EQ(std::string(bank.begin(), bank.begin() + 8), "Slow Pad");
}

TEST_F(CommandLineTest, AChangeOfManySoundsIsAllOrNone) {
  PatchBankData bank{};
  for (int f = 0; f < 3; ++f) {
    for (int n = 0; n < kPatchCount; ++n) {
      SetName(bank, n, "Tone " + std::to_string(f * kPatchCount + n));
      bank.records[static_cast<size_t>(n)] = SeededRecord(f * kPatchCount + n + 1);
    }
    ASSERT_EQ(Tool({"import", Write("bank" + std::to_string(f) + ".TVX", bank)}).status, 0);
  }
  Words ids;
  std::istringstream found(Tool({"search"}).out);
  for (std::string line; std::getline(found, line);) ids.push_back(line.substr(0, line.find(' ')));
  ASSERT_EQ(ids.size(), 300u);
  // The store refuses the 151st sound, as a kill or a full disk would end the command there.
  std::string error;
  auto library = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
  ASSERT_TRUE(library) << error;
  std::optional<library::SoundId> refused = library->Resolve(ids[150], error);
  ASSERT_TRUE(refused) << error;
  library.reset();
  std::string key = std::to_string(library::RowKeyOf(*refused));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
  std::string triggers =
      "CREATE TRIGGER stop_flag BEFORE UPDATE ON sounds WHEN NEW.id = " + key +
      " BEGIN SELECT RAISE(ABORT, 'stopped'); END;"
      "CREATE TRIGGER stop_tag BEFORE INSERT ON tags WHEN NEW.sound = " + key +
      " BEGIN SELECT RAISE(ABORT, 'stopped'); END;";
  ASSERT_EQ(sqlite3_exec(db, triggers.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  struct Case {
    Words command;
    std::string query;  // what finds the sounds it changed
  } cases[] = {
      {{"tag", "+warm"}, "tag:warm"},
      {{"favourite"}, "fav:1"},
      {{"hide"}, "hidden:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0]);
    Words command = c.command;
    command.insert(command.begin() + 1, ids.begin(), ids.end());
    Run run = Tool(command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tulvex-library: " + LibraryFile() + ": stopped\n");
    EXPECT_EQ(Tool({"search", c.query}).out, "");
  }
  // A sound that is not there: every other is left as it was too.
  Run run = Tool({"favourite", ids[0], ids[1], "ffff0000", ids[2]});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-library: no sound ffff0000\n");
  EXPECT_EQ(Tool({"search", "fav:1"}).out, "");
  run = Tool({"favourite", ids[0], ids[1]});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string favourites = Tool({"search", "fav:1"}).out;
  EXPECT_EQ(std::count(favourites.begin(), favourites.end(), '\n'), 2) << favourites;
}

TEST_F(CommandLineTest, BackupAndCheckSayWhatTheyDidInOneLine) {
  MakeLibrary();
  Run run = Tool({"backup", Path("copy.sqlite")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tulvex-library: " + LibraryFile() + " copied to " + Path("copy.sqlite") + "\n");
  run = Tool({"backup", Path("none/copy.sqlite")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-library: " + Path("none/copy.sqlite") + ": its folder " + Path("none") +
                         " does not exist\n");
  EXPECT_EQ(Tool({"backup"}).status, 2);

  run = Tool({"check"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, LibraryFile() + ": ok (integrity_check and 6 checks of its own)\n");
  EXPECT_EQ(run.err, "");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM sounds; DELETE FROM sources", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  run = Tool({"check"});
  EXPECT_EQ(run.status, 1);
  // The suggested tags (brass, pad) have lost their sounds too.
  EXPECT_EQ(run.out, LibraryFile() + ": 3 faults: sightings whose sound is missing: 2; "
                                     "sightings whose source is missing: 2; tags whose sound is missing: 2\n");
  // The copy made before is whole.
  std::ostringstream out, err;
  EXPECT_EQ(library_tool::RunLibraryTool({"--library", Path("copy.sqlite"), "check"}, out, err, false), 0)
      << out.str();
}

}  // namespace
}  // namespace library_test
