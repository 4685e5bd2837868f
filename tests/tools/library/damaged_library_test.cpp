// A library with a damaged page, as SQLite's own corrupt-file tests damage a database: one page
// of each table and index overwritten in several ways, against every command that reads. No
// command may crash, print part of an answer or leave part of a file: each either gives the one
// line that names the library and SQLite's reason, with status 1, or (when it never reads the
// damaged page) exactly the answer of the whole library.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "command_line.h"
#include "library/library_fixture.h"

namespace library_test {
namespace {

using Words = std::vector<std::string>;

struct Outcome {
  int status = -1;
  std::string out, err;
  bool wrote = false;  // the command's output file exists afterwards
};

// The pages of each b-tree, read by SQLite's dbstat table: name, then the leaf pages in key order
// (the root alone for a tree of one page).
std::map<std::string, std::vector<int64_t>> LeafPages(const std::string& path) {
  std::map<std::string, std::vector<int64_t>> pages;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* list = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db,
                               "SELECT name, pageno FROM dbstat WHERE pagetype = 'leaf' "
                               "ORDER BY name, path",
                               -1, &list, nullptr),
            SQLITE_OK);
  while (sqlite3_step(list) == SQLITE_ROW)
    pages[reinterpret_cast<const char*>(sqlite3_column_text(list, 0))].push_back(sqlite3_column_int64(list, 1));
  sqlite3_finalize(list);
  sqlite3_close(db);
  return pages;
}

constexpr size_t kPageSize = 4096;

enum class Damage { kZeroed, kBadPageType, kTooManyCells, kCellOutOfPage };

// `page` (numbered from 1) damaged in place.
void DamagePage(const std::string& path, int64_t page, Damage damage) {
  Bytes bytes = ReadFile(path);
  size_t start = static_cast<size_t>(page - 1) * kPageSize;
  ASSERT_LE(start + kPageSize, bytes.size());
  uint8_t* header = bytes.data() + start;
  switch (damage) {
    case Damage::kZeroed:
      std::fill(header, header + kPageSize, 0);
      break;
    case Damage::kBadPageType:
      header[0] = 0x7f;
      break;
    case Damage::kTooManyCells:
      header[3] = 0xff;
      header[4] = 0xf0;
      break;
    case Damage::kCellOutOfPage:
      // The first cell pointer (after the 8-byte header of a leaf) past the end of the page.
      header[8] = 0xff;
      header[9] = 0xf0;
      break;
  }
  WriteFile(path, bytes);
}

class DamagedLibraryTest : public LibraryTest {
 protected:
  // 1000 sounds from ten files, each tagged, a near pair among them, three snapshots of the
  // instrument: every table and index spans a page or more.
  void SetUp() override {
    LibraryTest::SetUp();
    for (int f = 0; f < 10; ++f) {
      PatchBankData bank{};
      for (int n = 0; n < kPatchCount; ++n) {
        SetName(bank, n, "Brass " + std::to_string(f * kPatchCount + n));
        bank.records[static_cast<size_t>(n)] = SeededRecord(f * kPatchCount + n + 1);
      }
      if (f == 0) bank.records[1] = RecordOf({{25, 90}}), bank.records[2] = RecordOf({{25, 91}});
      ASSERT_TRUE(Import({Write("bank" + std::to_string(f) + ".TVX", bank)}).ok());
      if (f < 3) {
        std::string error;
        ASSERT_GT(Lib().AddSnapshot(bank, 1'800'000'000 + f * 3600, error), 0) << error;
      }
    }
    library::SearchResult all = Lib().Search("", 0);
    ASSERT_EQ(all.rows.size(), 1000u);
    for (size_t i = 0; i < all.rows.size(); ++i)
      ASSERT_EQ(Lib().Tag(all.rows[i].id, {"t" + std::to_string(i % 7), "kept"}, {}), "");
    some_id_ = all.rows[500].short_id;
    ASSERT_TRUE(Lib().Analyse(0).ok());
    // Another bank to import: half of it known, half new.
    PatchBankData more{};
    for (int n = 0; n < kPatchCount; ++n) {
      SetName(more, n, "Strings " + std::to_string(n));
      more.records[static_cast<size_t>(n)] = SeededRecord(950 + n);
    }
    Write("more.TVX", more);
    library_.reset();
    ASSERT_FALSE(std::filesystem::exists(LibraryFile() + "-wal"));
    pristine_ = Path("pristine.sqlite");
    std::filesystem::rename(LibraryFile(), pristine_);
  }

  // One command on a fresh copy of `library`; its output file, if it names one, is `out.TVX`.
  Outcome RunOn(const std::string& library, const Words& command) {
    std::error_code ignored;
    std::filesystem::remove(LibraryFile(), ignored);
    std::filesystem::remove(Path("out.TVX"), ignored);
    std::filesystem::copy_file(library, LibraryFile());
    Words arguments = {"--library", LibraryFile()};
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::ostringstream out, err;
    Outcome run;
    run.status = library_tool::RunLibraryTool(arguments, out, err, false);
    run.out = out.str();
    run.err = err.str();
    run.wrote = std::filesystem::exists(Path("out.TVX"));
    return run;
  }

  std::string pristine_, some_id_;
};

TEST_F(DamagedLibraryTest, EveryReadingCommandFailsWholeOrAnswersWhole) {
  const std::vector<Words> commands = {
      {"search"},
      {"search", "--json"},
      {"search", "source:bank"},
      {"search", "tag:t3"},
      {"search", "like:" + some_id_},
      {"show", some_id_},
      {"show", "--json", some_id_},
      {"stats"},
      {"dupes"},
      {"snapshots"},
      {"history", "37"},
      {"restore", "2", Path("out.TVX")},
      {"export", Path("out.TVX")},
      {"tag", some_id_, "+new"},
      {"favourite", some_id_},
      {"rename", some_id_, "Renamed"},
      {"import", "--no-analyse", Path("more.TVX")},
      {"analyse"},
      {"dupes", "--by-sound"},
      {"breed", some_id_, "--seed", "5"},
  };
  // The commands that must fail with each tree damaged: those that read all of it.
  const std::map<std::string, std::set<std::string>> must_fail = {
      {"sounds", {"search", "search --json", "search source:bank", "search tag:t3", "stats", "dupes", "import",
                  "breed"}},
      {"tags", {"search", "search --json", "search tag:t3"}},
      {"sightings", {"search source:bank", "stats"}},
      {"sources", {"search source:bank", "stats"}},
      {"snapshots", {"snapshots", "history 37", "restore", "stats"}},
      {"snapshot_programs", {"snapshots"}},
      {"settings", {"search", "search --json", "show", "history 37", "export"}},
      {"fingerprints", {"analyse", "dupes --by-sound"}},
  };
  std::vector<Outcome> whole;
  for (const Words& command : commands) {
    whole.push_back(RunOn(pristine_, command));
    ASSERT_EQ(whole.back().status, 0) << command[0] << ": " << whole.back().err;
  }
  std::string damaged = Path("damaged.sqlite");
  const std::string failure =
      "tulvex-library: " + LibraryFile() + ": the library is damaged (database disk image is malformed)\n";
  std::map<std::string, std::vector<int64_t>> trees = LeafPages(pristine_);
  for (const auto& [tree, must] : must_fail) ASSERT_TRUE(trees.count(tree)) << tree;
  for (const auto& [tree, leaves] : trees) {
    if (tree == "sqlite_schema") continue;  // the open itself, tested with the truncated files
    for (Damage damage : {Damage::kZeroed, Damage::kBadPageType, Damage::kTooManyCells, Damage::kCellOutOfPage}) {
      std::filesystem::copy_file(pristine_, damaged, std::filesystem::copy_options::overwrite_existing);
      DamagePage(damaged, leaves[leaves.size() / 2], damage);
      for (size_t c = 0; c < commands.size(); ++c) {
        std::string name = commands[c][0];
        if ((name == "search" || name == "dupes") && commands[c].size() > 1) name += " " + commands[c][1];
        if (name == "history") name += " 37";
        SCOPED_TRACE(tree + " damaged " + std::to_string(static_cast<int>(damage)) + ", " + name);
        Outcome run = RunOn(damaged, commands[c]);
        bool failed = run.status != 0;
        auto listed = must_fail.find(tree);
        if (listed != must_fail.end() && listed->second.count(name)) EXPECT_TRUE(failed);
        if (failed) {
          EXPECT_EQ(run.status, 1);
          EXPECT_EQ(run.out, "");
          if (name == "import" || (name == "breed" && run.err != failure)) {
            EXPECT_EQ(run.err, failure.substr(0, failure.size() - 1) + "; the library is as it was\n");
          } else {
            EXPECT_EQ(run.err, failure);
          }
          EXPECT_FALSE(run.wrote);
        } else {
          EXPECT_EQ(run.out, whole[c].out);
          EXPECT_EQ(run.err, whole[c].err);
        }
      }
    }
  }
}

}  // namespace
}  // namespace library_test
