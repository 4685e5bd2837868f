#include "library/schema.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "library/backup.h"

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

// Version 3: the journal, one entry a change, newest last. `changes` holds the rows the change
// wrote as an SQLite changeset (the session extension's), which undo inverts and redo applies
// again; an undone entry waits to be redone until the next change clears it. What a change did
// outside the database is kept beside its entry: `journal_banks` holds a bank file's bytes
// before and after an export into it.
constexpr const char* kSchemaV3 = R"sql(
CREATE TABLE journal(
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  time INTEGER NOT NULL,
  what TEXT NOT NULL,
  sounds INTEGER NOT NULL,
  undone INTEGER NOT NULL DEFAULT 0,
  changes BLOB NOT NULL
);
CREATE TABLE journal_banks(
  entry INTEGER PRIMARY KEY,
  path TEXT NOT NULL,
  before BLOB NOT NULL,
  after BLOB NOT NULL
);
)sql";

constexpr Migration kMigrations[kSchemaVersion] = {
    {kSchemaV1, nullptr},
    // Version 2: a sound is its record as the instrument holds it; a source is its content
    // at its path, so that the same file in two folders is two sources.
    {"DROP INDEX IF EXISTS sources_by_hash;"
     "CREATE UNIQUE INDEX IF NOT EXISTS sources_by_content ON sources(hash, path) WHERE hash IS NOT NULL;",
     MergeSoundsByHeldRecord},
    {kSchemaV3, nullptr},
};

bool ReadInt(Database& db, const char* sql, int64_t& value, std::string& error) {
  try {
    Statement statement(db, sql);
    if (statement.ok() && statement.Next()) {
      value = statement.Int(0);
      return true;
    }
  } catch (const SqliteFailure&) {
  }
  error = db.Message();
  return false;
}

int LastCode(const Database& db) { return sqlite3_extended_errcode(db.handle()) & 0xff; }

// Whether the file begins as every SQLite database does: one that then cannot be read is a
// damaged library (cut short, overwritten), not some other file.
bool StartsAsSqlite(const std::string& path) {
  static constexpr char kMagic[16] = "SQLite format 3";
  char start[sizeof kMagic] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(start, sizeof start) && std::memcmp(start, kMagic, sizeof kMagic) == 0;
}

// Why an existing library cannot be changed here, or "": the file or its folder not writable.
std::string NotWritable(const std::string& path) {
  if (access(path.c_str(), W_OK) != 0) return std::string("the file is not writable: ") + std::strerror(errno);
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
    return std::string("its folder is not writable: ") + std::strerror(errno);
  return "";
}

// `path` as a file: URI with `query`, every byte but the unreserved ones and "/" escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char ch : path) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      uri += static_cast<char>(ch);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[ch >> 4];
      uri += kHex[ch & 15];
    }
  }
  return uri + "?" + query;
}

// A library that cannot be written is read without a change to it or beside it. Reading a WAL
// library needs its shared-memory file; where that cannot be made either, the library is read as
// it lies on disk (immutable), which is what it is to everyone else too.
int OpenReadOnly(const std::string& path, Database& db, std::string& reason) {
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int code = db.Open(FileUri(path, "mode=ro"), flags, reason, path);
  int64_t ignored = 0;
  if (code == SQLITE_OK && ReadInt(db, "PRAGMA application_id", ignored, reason)) return code;
  if (code == SQLITE_OK && LastCode(db) != SQLITE_CANTOPEN && LastCode(db) != SQLITE_READONLY)
    return code;  // the reason shows when the library is read
  return db.Open(FileUri(path, "immutable=1"), flags, reason, path);
}

}  // namespace

std::string BeforeMigrationPath(const std::string& path, int version) {
  return path + ".before-v" + std::to_string(version);
}

bool OpenStore(const std::string& path, OpenMode mode, Database& db, std::string& error,
               std::string* notice) {
  return OpenStoreWith(path, mode, kMigrations, db, error, notice);
}

std::span<const Migration> Migrations() { return kMigrations; }

bool OpenStoreWith(const std::string& path, OpenMode mode, std::span<const Migration> migrations,
                   Database& db, std::string& error, std::string* notice) {
  const int64_t schema = static_cast<int64_t>(migrations.size());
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
  std::string read_only = exists ? NotWritable(path) : "";
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE);
  int opened = read_only.empty() ? db.Open(path, flags, reason) : OpenReadOnly(path, db, reason);
  if (opened != SQLITE_OK) {
    error = path + ": cannot be opened (" + reason + ")";
    return false;
  }
  db.SetReadOnly(read_only);
  sqlite3_busy_timeout(db.handle(), kBusyTimeoutMilliseconds);

  int64_t application = 0, version = 0, objects = 0;
  if (!ReadInt(db, "PRAGMA application_id", application, reason) ||
      !ReadInt(db, "PRAGMA user_version", version, reason) ||
      !ReadInt(db, "SELECT count(*) FROM sqlite_master", objects, reason)) {
    int code = LastCode(db);
    bool unreadable = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    if (unreadable && StartsAsSqlite(path)) error = path + ": the library is damaged (" + reason + ")";
    else if (unreadable) error = path + ": not a Tulvex library (" + reason + ")";
    else error = path + ": cannot be read (" + reason + ")";
    db = Database();
    return false;
  }
  bool blank = objects == 0 && version == 0 && application == 0;
  if (!blank && application != kApplicationId) {
    error = path + ": not a Tulvex library (an SQLite database of another program)";
    db = Database();
    return false;
  }
  if (version > schema) {
    error = path + ": a library of a newer Tulvex (schema " + std::to_string(version) +
            ", this program knows up to " + std::to_string(schema) + "); left as it is";
    db = Database();
    return false;
  }
  if (!read_only.empty() && (blank || version < schema)) {
    error = path + (blank ? ": cannot be made a library (" : ": cannot be brought up to date (") +
            read_only + ")";
    db = Database();
    return false;
  }
  // A large page cache keeps an import's pages in memory until its commit writes each once.
  if ((read_only.empty() && db.Execute("PRAGMA journal_mode=WAL") != SQLITE_OK) ||
      db.Execute("PRAGMA cache_size=-65536") != SQLITE_OK ||
      // Searches read the sounds through a mapping rather than copies.
      db.Execute("PRAGMA mmap_size=1073741824") != SQLITE_OK ||
      db.Execute("PRAGMA synchronous=NORMAL") != SQLITE_OK ||
      // Every page is checked as it is read, so that a damaged one is reported rather than
      // giving fewer rows.
      db.Execute("PRAGMA cell_size_check=ON") != SQLITE_OK) {
    error = path + ": " + db.Message();
    db = Database();
    return false;
  }
  if (version == schema) return true;

  // Migrations run in one transaction: a library is at one version or the next, never between.
  if (db.Execute("BEGIN IMMEDIATE") != SQLITE_OK) {
    error = path + ": " + db.Message();
    db = Database();
    return false;
  }
  // Another program may have made or migrated it while this one waited.
  if (!ReadInt(db, "PRAGMA user_version", version, reason)) version = schema;
  // A library with sounds in it is kept as it was before it changes. The copy is read by a
  // second connection (SQLite copies nothing from one inside a write transaction), and taken
  // under this one's write lock it is exactly what the migration starts from.
  if (version > 0 && version < schema) {
    std::string kept = BeforeMigrationPath(path, static_cast<int>(schema));
    Database reader;
    std::string problem;
    if (reader.Open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, problem) == SQLITE_OK)
      problem = CopyDatabase(reader, kept);
    if (!problem.empty()) {
      error = path + ": not brought up to schema " + std::to_string(schema) + ": its copy " +
              kept + " cannot be written (" + problem + "); left as it is";
      db.Execute("ROLLBACK");
      db = Database();
      return false;
    }
    if (notice)
      *notice = path + ": brought up to schema " + std::to_string(schema) +
                "; the library as it was is kept in " + kept;
  }
  for (int64_t v = version; v < schema; ++v) {
    const Migration& migration = migrations[static_cast<size_t>(v)];
    bool sql_failed = migration.sql != nullptr && db.Execute(migration.sql) != SQLITE_OK;
    if (sql_failed || (migration.step != nullptr && !migration.step(db, reason))) {
      error = path + ": " + (sql_failed ? db.Message() : reason);
      db.Execute("ROLLBACK");
      db = Database();
      return false;
    }
  }
  std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                        "; PRAGMA user_version=" + std::to_string(schema);
  if (db.Execute(pragmas.c_str()) != SQLITE_OK || db.Execute("COMMIT") != SQLITE_OK) {
    error = path + ": " + db.Message();
    db.Execute("ROLLBACK");
    db = Database();
    return false;
  }
  return true;
}

}  // namespace library
