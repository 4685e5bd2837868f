#pragma once
// The library's database file: opened only when it is a Tulvex library this program can read,
// made when it is new, and brought up to the current schema by the migrations in code.
#include <span>
#include <string>

#include "library/sqlite_handle.h"

namespace library {

// Held in PRAGMA application_id: "TvLb".
constexpr int kApplicationId = 0x54764c62;
// Held in PRAGMA user_version; each step up has its migration.
constexpr int kSchemaVersion = 3;

enum class OpenMode {
  kCreate,    // make the file (and its folder) when missing
  kExisting,  // a missing file is an error
};

// Opens `path` in WAL mode with a busy timeout. A file that is not an SQLite database, an SQLite
// database of another program, a damaged library (named as damaged, with SQLite's reason) or a
// library of a newer schema gives one line in `error` and is left untouched; so is a missing
// file under kExisting. A library whose file or folder cannot be written is opened read-only:
// reading works, and a change fails with the reason it cannot be made.
// Before a library of an older schema is brought up to this one, it is copied beside itself as
// PATH.before-vN (N the schema it is brought up to), and `notice` (when given) says so; a copy
// that cannot be made leaves the library as it is and unopened.
bool OpenStore(const std::string& path, OpenMode mode, Database& db, std::string& error,
               std::string* notice = nullptr);
// Entry v - 1 of a list of migrations takes a library from version v - 1 to v: its SQL, then
// its step in code (either may be null).
struct Migration {
  const char* sql;
  bool (*step)(Database& db, std::string& error);
};
// This program's migrations, kSchemaVersion of them.
std::span<const Migration> Migrations();
// The same with other migrations (entry v - 1 takes a library from version v - 1 to v, their
// number the schema's version), for the tests of a migration's copy.
bool OpenStoreWith(const std::string& path, OpenMode mode, std::span<const Migration> migrations,
                   Database& db, std::string& error, std::string* notice);
// Where the copy of `path` made before its migration to schema `version` lies.
std::string BeforeMigrationPath(const std::string& path, int version);

// How long a writer waits for another to finish before giving up.
constexpr int kBusyTimeoutMilliseconds = 60'000;

}  // namespace library
