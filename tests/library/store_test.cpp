// Opening a library: what is not one, or is one of a newer program, is left untouched; a damaged
// one is called damaged; one that cannot be written is read; a new one gets the schema, WAL mode
// and its version; the default place.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "library/library_path.h"
#include "library/sha256.h"
#include "library_fixture.h"

namespace library_test {
namespace {

class StoreTest : public LibraryTest {
 protected:
  std::unique_ptr<library::Library> Open(library::OpenMode mode, std::string& error) {
    return library::Library::Open(LibraryFile(), mode, error);
  }
  void Sql(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  int64_t Pragma(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(LibraryFile().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    int64_t value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
  }
};

TEST_F(StoreTest, ANewLibraryHasItsSchemaVersionAndWalMode) {
  std::string error;
  std::string nested = Path("a/b/library.sqlite");
  ASSERT_TRUE(library::Library::Open(nested, library::OpenMode::kCreate, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(nested));
  ASSERT_TRUE(Open(library::OpenMode::kCreate, error)) << error;
  EXPECT_EQ(Pragma("PRAGMA user_version"), library::kSchemaVersion);
  EXPECT_EQ(Pragma("PRAGMA application_id"), library::kApplicationId);
  sqlite3* db = nullptr;
  sqlite3_open(LibraryFile().c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(StoreTest, WhatIsNoLibraryOfOursIsLeftUntouched) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string error;
  } cases[] = {
      {"text", [&] { WriteFile(LibraryFile(), Bytes(5000, 'x')); },
       ": not a Tulvex library (file is not a database)"},
      {"another program's database", [&] { Sql("CREATE TABLE songs(title TEXT)"); },
       ": not a Tulvex library (an SQLite database of another program)"},
      {"a newer library", [&] {
         Sql("PRAGMA application_id=1417038946; PRAGMA user_version=7; CREATE TABLE later(x)");
       }, ": a library of a newer Tulvex (schema 7, this program knows up to 3); left as it is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(LibraryFile());
    c.make();
    Bytes before = ReadFile(LibraryFile());
    std::string error;
    EXPECT_FALSE(Open(library::OpenMode::kCreate, error));
    EXPECT_EQ(error, LibraryFile() + c.error);
    EXPECT_EQ(ReadFile(LibraryFile()), before);
    EXPECT_FALSE(std::filesystem::exists(LibraryFile() + "-wal"));
  }
}

TEST_F(StoreTest, ALibraryCutShortIsCalledDamaged) {
  PatchBankData bank{};
  for (int n = 0; n < kPatchCount; ++n) {
    SetName(bank, n, "Pad " + std::to_string(n));
    bank.records[static_cast<size_t>(n)] = SeededRecord(n + 1);
  }
  ASSERT_TRUE(Import({Write("bank.TVX", bank)}).ok());
  library_.reset();
  Bytes whole = ReadFile(LibraryFile());
  ASSERT_GT(whole.size(), 12'288u);
  for (size_t size : {size_t{50}, size_t{100}, size_t{4096}, size_t{5000}, size_t{12'288}}) {
    SCOPED_TRACE(size);
    WriteFile(LibraryFile(), Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
    std::string error;
    std::unique_ptr<library::Library> opened = Open(library::OpenMode::kExisting, error);
    if (opened) error = opened->Search("", 0).error;
    EXPECT_EQ(error, LibraryFile() + ": the library is damaged (database disk image is malformed)");
  }
}

// Reads and writes as another user than root, who may write anywhere: in a child, as nobody.
template <typename Work>
std::string AsAnotherUser(Work work) {
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string text = work();
    _exit(write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  close(report[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed";
}

TEST_F(StoreTest, ALibraryInAFolderThatCannotBeWrittenIsReadAndSaysSoOnAChange) {
  PatchBankData bank{};
  SetName(bank, 0, "Slow Pad");
  bank.records[0] = RecordOf({{34, 12}});
  SetName(bank, 1, "Brass 1");
  bank.records[1] = RecordOf({{25, 90}});
  ASSERT_TRUE(Import({Write("bank.TVX", bank)}).ok());
  library_.reset();
  std::string folder = Path("shelf");
  std::string library_file = folder + "/library.sqlite";
  std::filesystem::create_directory(folder);
  std::filesystem::rename(LibraryFile(), library_file);
  chmod(directory_.c_str(), 0755);
  chmod(folder.c_str(), 0555);
  chmod(library_file.c_str(), 0444);
  std::string report = AsAnotherUser([&] {
    std::string error;
    auto library = library::Library::Open(library_file, library::OpenMode::kExisting, error);
    if (!library) return "open: " + error;
    library::SearchResult found = library->Search("brass", 0);
    std::string text = "found " + std::to_string(found.rows.size()) + found.error + "\n";
    if (!found.rows.empty()) text += "tag: " + library->Tag(found.rows[0].id, {"warm"}, {}) + "\n";
    text += "stats: " + std::to_string(library->Stats().sounds) + "\n";
    return text;
  });
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(report, "found 1\n"
                    "tag: " + library_file + ": the library cannot be changed (the file is not writable: Permission denied)\n"
                    "stats: 2\n");
  // Nothing was made beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(StoreTest, AMissingLibraryIsMadeOnlyWhenAsked) {
  std::string error;
  EXPECT_FALSE(Open(library::OpenMode::kExisting, error));
  EXPECT_EQ(error, LibraryFile() + ": no library here (tulvex-library import makes one)");
  EXPECT_FALSE(std::filesystem::exists(LibraryFile()));
  std::filesystem::create_directory(LibraryFile());
  EXPECT_FALSE(Open(library::OpenMode::kCreate, error));
  EXPECT_EQ(error, LibraryFile() + ": a folder, not a library");
}

TEST(LibraryPathTest, OptionThenEnvironmentThenTheDataHome) {
  const char* saved_library = std::getenv("TULVEX_LIBRARY");
  const char* saved_data = std::getenv("XDG_DATA_HOME");
  const char* saved_home = std::getenv("HOME");
  std::string keep_library = saved_library ? saved_library : "", keep_data = saved_data ? saved_data : "",
              keep_home = saved_home ? saved_home : "";
  setenv("HOME", "/home/pat", 1);
  unsetenv("TULVEX_LIBRARY");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(library::LibraryPath(""), "/home/pat/.local/share/tulvex/library.sqlite");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  EXPECT_EQ(library::LibraryPath(""), "/home/pat/.local/share/tulvex/library.sqlite");
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(library::LibraryPath(""), "/data/tulvex/library.sqlite");
  setenv("TULVEX_LIBRARY", "/elsewhere/lib.sqlite", 1);
  EXPECT_EQ(library::LibraryPath(""), "/elsewhere/lib.sqlite");
  EXPECT_EQ(library::LibraryPath("mine.sqlite"), "mine.sqlite");
  auto restore = [](const char* name, const char* saved, const std::string& value) {
    if (saved) setenv(name, value.c_str(), 1);
    else unsetenv(name);
  };
  restore("TULVEX_LIBRARY", saved_library, keep_library);
  restore("XDG_DATA_HOME", saved_data, keep_data);
  restore("HOME", saved_home, keep_home);
}

}  // namespace
}  // namespace library_test

namespace library_test {
namespace {

// The row key a sound had while ids came from all 32 bytes of the record.
int64_t OldKey(const PatchRecord& record) {
  library::Sha256Digest digest = library::Sha256Of(record);
  uint64_t id = 0;
  for (int i = 0; i < 8; ++i) id = id << 8 | digest[static_cast<size_t>(i)];
  return library::RowKeyOf(id);
}

// A library of schema 1 holding, beside a clean record, two copies of it with unused bits set
// (one favourite, tagged by the user, in a snapshot) and a lone record with unused bits: opened,
// the copies are one sound with every sighting and tag, and the lone one has its new id.
TEST_F(StoreTest, SoundsThatDifferOnlyInUnusedBitsAreMergedOnOpening) {
  PatchBankData bank{};
  PatchRecord clean = RecordOf({{25, 90}, {34, 7}}), lone = RecordOf({{25, 3}});
  SetName(bank, 0, "Clean");
  bank.records[0] = clean;
  ASSERT_TRUE(Import({Write("clean.TVX", bank)}).ok());
  library_.reset();
  PatchRecord high_a = clean, high_b = clean, lone_high = lone;
  high_a[0] |= 0x80;
  high_b[31] |= 0x70;
  lone_high[5] |= 0xF0;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
  auto run = [&](const char* sql, int64_t key, const PatchRecord* record, const char* text) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_bind_int64(statement, 1, key);
    if (record != nullptr) sqlite3_bind_blob(statement, 2, record->data(), 32, SQLITE_TRANSIENT);
    if (text != nullptr) sqlite3_bind_text(statement, 3, text, -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
  };
  const char* add_sound =
      "INSERT INTO sounds(id, record, name, names, sightings, favourite, added) VALUES (?1, ?2, ?3, lower(?3), 1, ?3 = 'A', 5)";
  run(add_sound, OldKey(high_a), &high_a, "A");
  run(add_sound, OldKey(high_b), &high_b, "B");
  run(add_sound, OldKey(lone_high), &lone_high, "Lone");
  run("INSERT INTO sources(id, kind, path, seen) VALUES (10, 0, 'a.TVX', 1), (11, 0, 'b.TVX', 1), (12, 0, 'l.TVX', 1)", 0, nullptr, nullptr);
  run("INSERT INTO sightings VALUES (?1, 10, 4, 'A')", OldKey(high_a), nullptr, nullptr);
  run("INSERT INTO sightings VALUES (?1, 11, 9, 'B')", OldKey(high_b), nullptr, nullptr);
  run("INSERT INTO sightings VALUES (?1, 12, 0, 'Lone')", OldKey(lone_high), nullptr, nullptr);
  run("INSERT INTO tags VALUES (?1, 'warm', 0), (?1, 'brass', 0)", OldKey(high_a), nullptr, nullptr);
  run("INSERT INTO snapshots VALUES (1, 10, 100)", 0, nullptr, nullptr);
  run("INSERT INTO snapshot_programs VALUES (1, 4, ?1)", OldKey(high_b), nullptr, nullptr);
  run("DROP INDEX sources_by_content", 0, nullptr, nullptr);
  run("CREATE UNIQUE INDEX sources_by_hash ON sources(hash) WHERE hash IS NOT NULL", 0, nullptr, nullptr);
  run("DROP TABLE journal", 0, nullptr, nullptr);  // schema 1 had no journal
  run("DROP TABLE journal_banks", 0, nullptr, nullptr);
  run("PRAGMA user_version = 1", 0, nullptr, nullptr);
  sqlite3_close(db);

  EXPECT_EQ(Lib().SoundCount(), 2);
  EXPECT_EQ(Pragma("PRAGMA user_version"), library::kSchemaVersion);
  std::string error;
  std::optional<library::SoundDetail> detail = Lib().Show(library::SoundIdOf(clean), error);
  ASSERT_TRUE(detail) << error;
  EXPECT_EQ(detail->sound.record, clean);
  EXPECT_EQ(detail->sound.sightings, 3);
  EXPECT_EQ(detail->sightings.size(), 3u);
  EXPECT_TRUE(detail->sound.favourite);
  EXPECT_EQ(detail->sound.tags, (std::vector<std::string>{"brass", "warm"}));
  EXPECT_EQ(Search("source:b.TVX"), (std::vector<std::string>{"Clean"}));
  EXPECT_EQ(Search("a"), (std::vector<std::string>{"Clean"}));  // every name it had is searched
  EXPECT_EQ(Lib().History(4, error).at(0).id, library::SoundIdOf(clean));
  std::optional<library::SoundRow> moved = Lib().Row(library::SoundIdOf(lone_high));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->record, lone);
  EXPECT_EQ(moved->short_id.size(), 8u);
  // Seen again with other unused bits, it is the same sound.
  bank.records[0] = lone;
  bank.records[0][9] |= 0x40;
  library::ImportSummary summary = Import({Write("again.TVX", bank)});
  EXPECT_EQ(summary.new_sounds, 0);
  EXPECT_EQ(summary.already_known, 1);
}

}  // namespace
}  // namespace library_test
