// tulvex-library compare, list and note: the text compare prints for a hand-made pair, lists
// saved and shown from the command line, notes on sounds by id and on a query's matches.
#include <gtest/gtest.h>

#include <sstream>

#include "command_line.h"
#include "library/library_fixture.h"
#include "support/fixture_file.h"

namespace library_test {
namespace {

using Words = std::vector<std::string>;

class WorkbenchCommandsTest : public LibraryTest {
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
  void SetUp() override {
    LibraryTest::SetUp();
    PatchBankData bank{};
    SetName(bank, 0, "PAD A");
    bank.records[0] = RecordOf({{13, 1}, {25, 64}, {36, 15}});
    SetName(bank, 1, "PAD B");
    bank.records[1] = RecordOf({{25, 100}, {36, 8}});
    SetName(bank, 2, "BASS");
    bank.records[2] = RecordOf({{25, 10}});
    for (int n = 0; n < 3; ++n) ids_.push_back(library::SoundIdHex(library::SoundIdOf(bank.records[static_cast<size_t>(n)])));
    Run run = Tool({"import", Write("bank.TVX", bank)});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  std::vector<std::string> ids_;  // PAD A, PAD B, BASS in full
};

TEST_F(WorkbenchCommandsTest, ComparePrintsTheDifferencesFirstThenTheRest) {
  std::string expected;
  for (const std::string& line : fixture::Lines("tools/library/fixtures/compare.txt")) {
    std::string text = fixture::QuotedText(line);
    for (auto [mark, id] : {std::pair{"ID-A", &ids_[0]}, std::pair{"ID-B", &ids_[1]}})
      if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, 4, *id);
    expected += text + "\n";
  }
  Run run = Tool({"compare", ids_[0].substr(0, 6), ids_[1].substr(0, 6)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);

  Run missing = Tool({"compare", ids_[0], "ffff"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "tulvex-library: no sound ffff\n");
  EXPECT_EQ(Tool({"compare", ids_[0]}).status, 2);
}

TEST_F(WorkbenchCommandsTest, ListsAreSavedAddedShownAndDeleted) {
  EXPECT_EQ(Tool({"list", "add", "keepers", ids_[2].substr(0, 8), ids_[0].substr(0, 8)}).status, 0);
  // A saved search of negated terms, which the parser must leave as they are.
  Run save = Tool({"list", "save", "pads", "pad", "-list:keepers"});
  EXPECT_EQ(save.status, 0) << save.err;
  Run lists = Tool({"list", "show"});
  EXPECT_EQ(lists.out,
            "keepers           2 sounds\n"
            "pads              search: pad -list:keepers\n");
  Run pads = Tool({"list", "show", "pads"});
  EXPECT_EQ(pads.out, ids_[1].substr(0, 8) + "  PAD B         1      ~pad\n");
  Run loop = Tool({"list", "save", "keepers2", "list:keepers2"});
  EXPECT_EQ(loop.status, 1);
  EXPECT_EQ(loop.err, "tulvex-library: list:keepers2: the list names itself (keepers2 > keepers2)\n");
  EXPECT_EQ(Tool({"list", "delete", "keepers"}).err,
            "tulvex-library: list keepers is named by list pads; change or delete that first\n");
  EXPECT_EQ(Tool({"list", "delete", "pads"}).status, 0);
  EXPECT_EQ(Tool({"list", "show"}).out, "keepers           2 sounds\n");
  EXPECT_EQ(Tool({"list"}).status, 2);
}

TEST_F(WorkbenchCommandsTest, NotesOnSoundsAndOnAQuerysMatches) {
  EXPECT_EQ(Tool({"note", ids_[0].substr(0, 8), "--author", "Jo Bloggs", "--comment", "warm"}).status, 0);
  Run query = Tool({"note", "--query", "pad", "-tag:none", "--comment", "for the slow songs"});
  EXPECT_EQ(query.status, 0) << query.err;
  EXPECT_EQ(query.out, "Noted 2 sounds\n");
  Run show = Tool({"show", ids_[0].substr(0, 8)});
  EXPECT_NE(show.out.find("\nAuthor: Jo Bloggs\nComment: for the slow songs\n"), std::string::npos) << show.out;
  const std::string pad_a = ids_[0].substr(0, 8) + "  PAD A         1      ~pad\n";
  const std::string pad_b = ids_[1].substr(0, 8) + "  PAD B         1      ~pad\n";
  EXPECT_EQ(Tool({"search", "author:bloggs"}).out, pad_a);
  EXPECT_EQ(Tool({"search", "comment:slow"}).out, pad_a + pad_b);

  struct Case {
    Words words;
    int status;
    const char* err;
  } cases[] = {
      {{"note", ids_[0]}, 2, "note: no change given (--author TEXT, --comment TEXT)"},
      {{"note", "--query", "nothing", "--author", "x"}, 1, "tulvex-library: note: the query matches no sound\n"},
      {{"note", "ffff", "--author", "x"}, 1, "tulvex-library: no sound ffff\n"},
  };
  for (const Case& c : cases) {
    Run run = Tool(c.words);
    EXPECT_EQ(run.status, c.status) << c.words[1];
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace library_test
