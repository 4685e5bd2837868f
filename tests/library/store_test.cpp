// Opening a library: what is not one, or is one of a newer program, is left untouched; a new
// one gets the schema, WAL mode and its version; the default place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include "library/library_path.h"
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
       }, ": a library of a newer Tulvex (schema 7, this program knows up to 1); left as it is"},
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
