#pragma once
// The library's database file: opened only when it is a Tulvex library this program can read,
// made when it is new, and brought up to the current schema by the migrations in code.
#include <string>

#include "library/sqlite_handle.h"

namespace library {

// Held in PRAGMA application_id: "TvLb".
constexpr int kApplicationId = 0x54764c62;
// Held in PRAGMA user_version; each step up has its migration.
constexpr int kSchemaVersion = 2;

enum class OpenMode {
  kCreate,    // make the file (and its folder) when missing
  kExisting,  // a missing file is an error
};

// Opens `path` in WAL mode with a busy timeout. A file that is not an SQLite database, an SQLite
// database of another program, a damaged library (named as damaged, with SQLite's reason) or a
// library of a newer schema gives one line in `error` and is left untouched; so is a missing
// file under kExisting. A library whose file or folder cannot be written is opened read-only:
// reading works, and a change fails with the reason it cannot be made.
bool OpenStore(const std::string& path, OpenMode mode, Database& db, std::string& error);

// How long a writer waits for another to finish before giving up.
constexpr int kBusyTimeoutMilliseconds = 60'000;

}  // namespace library
