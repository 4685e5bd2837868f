// A library's copies and its check: backup while another program writes, never half a file
// under the copy's name; the copy kept before a migration; integrity_check and the library's
// own checks, each finding the damage it looks for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>

#include "library/schema.h"
#include "library_fixture.h"
#include "system/file_calls.h"

namespace library_test {
namespace {

// A plain SQLite connection to a file, as another program has one.
class Connection {
 public:
  explicit Connection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~Connection() { sqlite3_close(db_); }
  // "" or SQLite's message.
  std::string Run(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
    std::string text = message ? message : "failed";
    sqlite3_free(message);
    return text;
  }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
  }
  int64_t Number(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
    int64_t value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

class BackupCheckTest : public LibraryTest {
 protected:
  // Three sounds from a file, one of them tagged, and a snapshot of 100 programs.
  void MakeLibrary() {
    PatchBankData bank{};
    for (int n = 0; n < 3; ++n) {
      SetName(bank, n, "Sound " + std::to_string(n));
      bank.records[static_cast<size_t>(n)] = SeededRecord(n + 1);
    }
    ASSERT_TRUE(Import({Write("bank.TVX", bank)}).ok());
    auto id = Lib().Search("sound 1", 1).rows.at(0).id;
    ASSERT_EQ(Lib().Tag(id, {"warm"}, {}), "");
    PatchBankData instrument{};
    for (int n = 0; n < kPatchCount; ++n) {
      SetName(instrument, n, "Patch " + std::to_string(n));
      instrument.records[static_cast<size_t>(n)] = SeededRecord(100 + n);
    }
    std::string error;
    ASSERT_NE(Lib().AddSnapshot(instrument, 1000, error), 0) << error;
  }
  // The files in the scratch folder, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BackupCheckTest, ABackupIsOneMomentOfTheLibraryWhileAnotherProgramWrites) {
  MakeLibrary();
  Connection other(LibraryFile());
  // Committed by the other program but still in the write-ahead log: in the copy.
  ASSERT_EQ(other.Run("INSERT INTO tags SELECT id, 'committed', 0 FROM sounds"), "");
  // Under way in the other program: not in the copy, and the copy does not wait for it.
  ASSERT_EQ(other.Run("BEGIN IMMEDIATE; INSERT INTO tags SELECT id, 'pending', 0 FROM sounds"), "");
  ASSERT_EQ(Lib().Backup(Path("copy.sqlite")), "");
  ASSERT_EQ(other.Run("COMMIT"), "");

  Connection copy(Path("copy.sqlite"));
  EXPECT_EQ(copy.Number("SELECT count(*) FROM tags WHERE tag = 'committed'"), 103);
  EXPECT_EQ(copy.Number("SELECT count(*) FROM tags WHERE tag = 'pending'"), 0);
  EXPECT_EQ(copy.Number("SELECT count(*) FROM snapshot_programs"), 100);
  std::string error;
  auto reopened = library::Library::Open(Path("copy.sqlite"), library::OpenMode::kExisting, error);
  ASSERT_TRUE(reopened) << error;
  EXPECT_EQ(reopened->Search("tag:warm", 0).rows.size(), 1u);
  EXPECT_TRUE(reopened->Check().ok());
}

TEST_F(BackupCheckTest, ABackupThatFailsLeavesTheOldCopyAndNoTemporaryFile) {
  MakeLibrary();
  WriteFile(Path("copy.sqlite"), {'o', 'l', 'd'});
  std::filesystem::create_directory(Path("folder"));
  std::vector<std::string> before = Files();
  sys::SaveFileCalls().fsync = [](int) {
    errno = EIO;
    return -1;
  };
  std::string problem = Lib().Backup(Path("copy.sqlite"));
  sys::SaveFileCalls() = sys::SystemFileCalls();
  EXPECT_EQ(problem, Path("copy.sqlite") + ": write failed (Input/output error); the file is unchanged");
  EXPECT_EQ(ReadFile(Path("copy.sqlite")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(Files(), before);

  // Places that cannot take a copy are refused before anything is written.
  struct Case {
    std::string out, problem;
  } cases[] = {
      {LibraryFile(), LibraryFile() + ": is the library itself"},
      {Path("folder"), Path("folder") + ": is a directory"},
      {Path("none/copy.sqlite"),
       Path("none/copy.sqlite") + ": its folder " + Path("none") + " does not exist"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lib().Backup(c.out), c.problem);
  // The old copy is replaced whole once a backup succeeds.
  ASSERT_EQ(Lib().Backup(Path("copy.sqlite")), "");
  EXPECT_EQ(Connection(Path("copy.sqlite")).Number("SELECT count(*) FROM sounds"), 103);
  EXPECT_EQ(Files(), before);
}

// A process backing up again and again, killed at 20 moments: the copy's name holds a whole
// copy each time, never part of one.
TEST_F(BackupCheckTest, AKilledBackupLeavesAWholeCopyUnderItsName) {
  MakeLibrary();
  for (int f = 0; f < 40; ++f) {
    PatchBankData bank{};
    for (int n = 0; n < kPatchCount; ++n) {
      SetName(bank, n, "More " + std::to_string(n));
      bank.records[static_cast<size_t>(n)] = SeededRecord(1000 + f * kPatchCount + n);
    }
    Write("more/" + std::to_string(f) + ".TVX", bank);
  }
  ASSERT_TRUE(Import({Path("more")}).ok());
  std::string out = Path("copy.sqlite");
  ASSERT_EQ(Lib().Backup(out), "");
  library_.reset();
  unsigned seed = 27;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    pid_t pid = fork();
    if (pid == 0) {
      std::string error;
      auto library = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
      for (;;)
        if (!library || !library->Backup(out).empty()) _exit(1);
    }
    usleep(1000 + rand_r(&seed) % 20000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the backups failed";
    Connection copy(out);
    EXPECT_EQ(copy.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(copy.Number("SELECT count(*) FROM sounds"), 4103);
  }
}

TEST_F(BackupCheckTest, TheCheckNamesEachKindOfDamage) {
  MakeLibrary();
  library::CheckReport well = Lib().Check();
  EXPECT_TRUE(well.ok()) << well.faults.at(0);
  EXPECT_EQ(well.checks, 6);  // five of the tables and the journal's
  struct Case {
    const char* damage;
    std::vector<std::string> faults;
  } cases[] = {
      {"DELETE FROM sounds WHERE name = 'Sound 1'",
       {"sightings whose sound is missing: 1", "tags whose sound is missing: 1"}},
      {"DELETE FROM sources WHERE kind = 0",
       {"sightings whose source is missing: 3"}},
      {"DELETE FROM snapshot_programs WHERE program = 42", {"snapshots not whole: 1"}},
      {"DELETE FROM sounds WHERE id = (SELECT sound FROM snapshot_programs WHERE program = 7)",
       {"sightings whose sound is missing: 1", "snapshots not whole: 1"}},
      {"DELETE FROM snapshots", {"snapshot programs of no snapshot: 100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    std::string copy = Path("damaged.sqlite");
    ASSERT_EQ(Lib().Backup(copy), "");
    ASSERT_EQ(Connection(copy).Run(c.damage), "");
    std::string error;
    auto damaged = library::Library::Open(copy, library::OpenMode::kExisting, error);
    ASSERT_TRUE(damaged) << error;
    EXPECT_EQ(damaged->Check().faults, c.faults);
  }
}

TEST_F(BackupCheckTest, TheCheckReportsADamagedFileInOneLine) {
  MakeLibrary();
  std::string copy = Path("damaged.sqlite");
  ASSERT_EQ(Lib().Backup(copy), "");
  // The page of the index of sources by content, overwritten.
  int64_t page = Connection(copy).Number("SELECT rootpage FROM sqlite_master WHERE name = 'sources_by_content'");
  int64_t page_size = Connection(copy).Number("PRAGMA page_size");
  Bytes bytes = ReadFile(copy);
  ASSERT_GT(page, 1);
  size_t start = static_cast<size_t>((page - 1) * page_size);
  ASSERT_LT(start + 200, bytes.size());
  bytes[start] = 0x0D;
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(start) + 100,
            bytes.begin() + static_cast<std::ptrdiff_t>(start) + 200, 0xFF);
  WriteFile(copy, bytes);
  std::string error;
  auto damaged = library::Library::Open(copy, library::OpenMode::kExisting, error);
  ASSERT_TRUE(damaged) << error;
  library::CheckReport report = damaged->Check();
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(report.faults[0].rfind("integrity_check: *** in database main *** On tree page ", 0), 0u)
      << report.faults[0];
  for (const std::string& fault : report.faults) EXPECT_EQ(fault.find('\n'), std::string::npos);
}

// The migrations of this program and one of the test's own after them.
std::vector<library::Migration> WithOneMore(const char* sql) {
  std::vector<library::Migration> migrations(library::Migrations().begin(), library::Migrations().end());
  migrations.push_back({sql, nullptr});
  return migrations;
}

// A library of this schema brought up to a next schema of the test's own.
TEST_F(BackupCheckTest, BeforeAMigrationTheLibraryIsCopiedBesideItselfOnce) {
  MakeLibrary();
  library_.reset();
  const std::vector<library::Migration> migrations =
      WithOneMore("CREATE TABLE later(x); INSERT INTO later VALUES (1)");
  const std::string next = std::to_string(library::kSchemaVersion + 1);
  library::Database db;
  std::string error, notice;
  ASSERT_TRUE(library::OpenStoreWith(LibraryFile(), library::OpenMode::kExisting, migrations, db,
                                     error, &notice))
      << error;
  std::string kept = LibraryFile() + ".before-v" + next;
  EXPECT_EQ(notice, LibraryFile() + ": brought up to schema " + next + "; the library as it was is kept in " + kept);
  db = library::Database();
  {
    Connection before(kept);
    EXPECT_EQ(before.Number("PRAGMA user_version"), library::kSchemaVersion);
    EXPECT_EQ(before.Number("SELECT count(*) FROM sounds"), 103);
    EXPECT_EQ(before.Number("SELECT count(*) FROM sqlite_master WHERE name = 'later'"), 0);
    Connection after(LibraryFile());
    EXPECT_EQ(after.Number("PRAGMA user_version"), library::kSchemaVersion + 1);
    EXPECT_EQ(after.Number("SELECT count(*) FROM later"), 1);
  }
  // Once: opened again, nothing to say and the copy as it was.
  auto written = std::filesystem::last_write_time(kept);
  notice.clear();
  ASSERT_TRUE(library::OpenStoreWith(LibraryFile(), library::OpenMode::kExisting, migrations, db,
                                     error, &notice));
  EXPECT_EQ(notice, "");
  EXPECT_EQ(std::filesystem::last_write_time(kept), written);

  // A new library has nothing to keep.
  ASSERT_TRUE(library::OpenStoreWith(Path("new.sqlite"), library::OpenMode::kCreate, migrations,
                                     db, error, &notice));
  EXPECT_EQ(notice, "");
  EXPECT_FALSE(std::filesystem::exists(Path("new.sqlite.before-v" + next)));
}

TEST_F(BackupCheckTest, NoMigrationWithoutItsCopy) {
  MakeLibrary();
  library_.reset();
  const std::string next = std::to_string(library::kSchemaVersion + 1);
  std::filesystem::create_directory(LibraryFile() + ".before-v" + next);
  const std::vector<library::Migration> migrations = WithOneMore("CREATE TABLE later(x)");
  library::Database db;
  std::string error, notice;
  EXPECT_FALSE(library::OpenStoreWith(LibraryFile(), library::OpenMode::kExisting, migrations, db,
                                      error, &notice));
  EXPECT_EQ(error, LibraryFile() + ": not brought up to schema " + next + ": its copy " + LibraryFile() +
                       ".before-v" + next + " cannot be written (is a directory); left as it is");
  EXPECT_EQ(notice, "");
  EXPECT_EQ(Connection(LibraryFile()).Number("PRAGMA user_version"), library::kSchemaVersion);
}

}  // namespace
}  // namespace library_test
