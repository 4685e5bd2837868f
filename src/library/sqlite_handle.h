#pragma once
// A thin owner of the SQLite C handles: a connection and its prepared statements, closed on
// every path. Opening, preparing and running give back SQLite's code; reading rows (Next) throws
// SqliteFailure when SQLite stops for any reason but the end, so that no reader can take a
// failure for the end of its answer.
#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace library {

class Statement;

// What SQLite refused, as Database::Failure words it.
class SqliteFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  Database() = default;
  ~Database();
  Database(Database&& other) noexcept
      : db_(other.db_), name_(std::move(other.name_)), read_only_(std::move(other.read_only_)) {
    other.db_ = nullptr;
  }
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // SQLITE_OK or the code; the connection's message in `error`. `flags` as sqlite3_open_v2;
  // `path` may be a file: URI when `flags` has SQLITE_OPEN_URI, `name` is what messages call it.
  int Open(const std::string& path, int flags, std::string& error, const std::string& name = "");
  bool IsOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  // Runs SQL text of one or more statements without results; SQLITE_OK or the code.
  int Execute(const char* sql);
  // The connection's last message, as one line.
  std::string Message() const;
  // The last failure as the user reads it, one line naming the file: "PATH: MESSAGE",
  // "PATH: the library is damaged (MESSAGE)" when SQLite found the file damaged, or "PATH: the
  // library cannot be changed (REASON)" for a write to a connection opened read-only.
  std::string Failure() const;
  // The connection was opened read-only for `reason` ("" when it was not).
  void SetReadOnly(std::string reason) { read_only_ = std::move(reason); }
  int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::string name_;
  std::string read_only_;
};

class Statement {
 public:
  Statement() = default;
  // Prepares `sql` on `db`; ok() tells whether it could be.
  Statement(const Database& db, std::string_view sql);
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(Statement&& other) noexcept : stmt_(other.stmt_), db_(other.db_) { other.stmt_ = nullptr; }
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }

  // Parameters are numbered from 1, as in SQLite.
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::span<const uint8_t> bytes);
  Statement& BindNull(int index);

  // The next row: true with one to read, false at the end. Any other outcome (a damaged page,
  // an I/O error, a statement that could not be prepared) throws SqliteFailure: a read that stops
  // early is never a shorter answer.
  bool Next();
  // Steps a statement without rows to its end: SQLITE_DONE or the failure's code.
  int Run();
  void Reset();

  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  std::string Text(int column) const;
  std::span<const uint8_t> Blob(int column) const;
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

 private:
  int Step();

  sqlite3_stmt* stmt_ = nullptr;
  const Database* db_ = nullptr;
};

}  // namespace library
