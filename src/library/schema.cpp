#include "library/schema.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "library/held_record_merge.h"

namespace library {

namespace {

// Version 1. Sounds are keyed by their id (sound_id.h); `names` holds every name a sound was
// seen under, in lower case, one a line, for the name search; `sightings` counts its rows in
// the sightings table, for lists. Sightings are kept by sound (one tree, no second index: an
// import writes each once, in key order); what each program of a snapshot held is kept apart.
// `settings` holds what the library keeps about itself (the digits of its short ids).
// A source is one file or archive
// member by the SHA-256 of its bytes, or one receive from the instrument (kind 2, no hash).
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE sounds(
  id INTEGER PRIMARY KEY,
  record BLOB NOT NULL,
  name BLOB NOT NULL,
  names TEXT NOT NULL,
  sightings INTEGER NOT NULL DEFAULT 0,
  renamed INTEGER NOT NULL DEFAULT 0,
  favourite INTEGER NOT NULL DEFAULT 0,
  hidden INTEGER NOT NULL DEFAULT 0,
  added INTEGER NOT NULL
);
CREATE TABLE sources(
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  path TEXT NOT NULL,
  hash BLOB,
  seen INTEGER NOT NULL
);
CREATE UNIQUE INDEX sources_by_hash ON sources(hash) WHERE hash IS NOT NULL;
CREATE TABLE sightings(
  sound INTEGER NOT NULL,
  source INTEGER NOT NULL,
  program INTEGER NOT NULL,
  name BLOB NOT NULL,
  PRIMARY KEY(sound, source, program)
) WITHOUT ROWID;
CREATE TABLE tags(
  sound INTEGER NOT NULL,
  tag TEXT NOT NULL,
  state INTEGER NOT NULL,
  PRIMARY KEY(sound, tag)
) WITHOUT ROWID;
CREATE INDEX tags_by_tag ON tags(tag);
CREATE TABLE snapshots(
  id INTEGER PRIMARY KEY,
  source INTEGER NOT NULL,
  taken INTEGER NOT NULL
);
CREATE TABLE settings(
  key TEXT PRIMARY KEY,
  value
) WITHOUT ROWID;
CREATE TABLE snapshot_programs(
  snapshot INTEGER NOT NULL,
  program INTEGER NOT NULL,
  sound INTEGER NOT NULL,
  PRIMARY KEY(snapshot, program)
) WITHOUT ROWID;
)sql";

// Entry v - 1 takes a library from version v - 1 to v: its SQL, then its step in code.
struct Migration {
  const char* sql;
  bool (*step)(Database& db, std::string& error);
};
constexpr Migration kMigrations[kSchemaVersion] = {
    {kSchemaV1, nullptr},
    // Version 2: a sound is its record as the instrument holds it; a source is its content
    // at its path, so that the same file in two folders is two sources.
    {"DROP INDEX IF EXISTS sources_by_hash;"
     "CREATE UNIQUE INDEX IF NOT EXISTS sources_by_content ON sources(hash, path) WHERE hash IS NOT NULL;",
     MergeSoundsByHeldRecord},
};

bool ReadInt(Database& db, const char* sql, int64_t& value, std::string& error) {
  Statement statement(db, sql);
  if (!statement.ok() || statement.Step() != SQLITE_ROW) {
    error = db.Message();
    return false;
  }
  value = statement.Int(0);
  return true;
}

}  // namespace

bool OpenStore(const std::string& path, OpenMode mode, Database& db, std::string& error) {
  struct stat status {};
  bool exists = stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    error = path + ": a folder, not a library";
    return false;
  }
  if (!exists && mode == OpenMode::kExisting) {
    error = path + ": no library here (tulvex-library import makes one)";
    return false;
  }
  if (!exists) {
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  }
  std::string reason;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE);
  if (db.Open(path, flags, reason) != SQLITE_OK) {
    error = path + ": cannot be opened (" + reason + ")";
    return false;
  }
  sqlite3_busy_timeout(db.handle(), kBusyTimeoutMilliseconds);

  int64_t application = 0, version = 0, objects = 0;
  if (!ReadInt(db, "PRAGMA application_id", application, reason) ||
      !ReadInt(db, "PRAGMA user_version", version, reason) ||
      !ReadInt(db, "SELECT count(*) FROM sqlite_master", objects, reason)) {
    error = path + ": not a Tulvex library (" + reason + ")";
    db = Database();
    return false;
  }
  bool blank = objects == 0 && version == 0 && application == 0;
  if (!blank && application != kApplicationId) {
    error = path + ": not a Tulvex library (an SQLite database of another program)";
    db = Database();
    return false;
  }
  if (version > kSchemaVersion) {
    error = path + ": a library of a newer Tulvex (schema " + std::to_string(version) +
            ", this program knows up to " + std::to_string(kSchemaVersion) + "); left as it is";
    db = Database();
    return false;
  }
  // A large page cache keeps an import's pages in memory until its commit writes each once.
  if (db.Execute("PRAGMA journal_mode=WAL") != SQLITE_OK ||
      db.Execute("PRAGMA cache_size=-65536") != SQLITE_OK ||
      // Searches read the sounds through a mapping rather than copies.
      db.Execute("PRAGMA mmap_size=1073741824") != SQLITE_OK ||
      db.Execute("PRAGMA synchronous=NORMAL") != SQLITE_OK) {
    error = path + ": " + db.Message();
    db = Database();
    return false;
  }
  if (version == kSchemaVersion) return true;

  // Migrations run in one transaction: a library is at one version or the next, never between.
  if (db.Execute("BEGIN IMMEDIATE") != SQLITE_OK) {
    error = path + ": " + db.Message();
    db = Database();
    return false;
  }
  // Another program may have made or migrated it while this one waited.
  if (!ReadInt(db, "PRAGMA user_version", version, reason)) version = kSchemaVersion;
  for (int64_t v = version; v < kSchemaVersion; ++v) {
    const Migration& migration = kMigrations[v];
    bool sql_failed = migration.sql != nullptr && db.Execute(migration.sql) != SQLITE_OK;
    if (sql_failed || (migration.step != nullptr && !migration.step(db, reason))) {
      error = path + ": " + (sql_failed ? db.Message() : reason);
      db.Execute("ROLLBACK");
      db = Database();
      return false;
    }
  }
  std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                        "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
  if (db.Execute(pragmas.c_str()) != SQLITE_OK || db.Execute("COMMIT") != SQLITE_OK) {
    error = path + ": " + db.Message();
    db.Execute("ROLLBACK");
    db = Database();
    return false;
  }
  return true;
}

}  // namespace library
