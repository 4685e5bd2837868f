#include "library/backup.h"

#include <sys/stat.h>

#include <chrono>

#include "interchange/bank_io.h"
#include "library/library.h"
#include "library/schema.h"
#include "library/store.h"

namespace library {

namespace {

// How long a copy waits between tries while another program holds the library too busy to read.
constexpr int kRetryMilliseconds = 20;

// Copies every page of `source` into the (empty) database file at `path`.
std::string BackUpInto(Database& source, const char* path) {
  Database copy;
  std::string reason;
  if (copy.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, reason) != SQLITE_OK)
    return reason;
  // The temporary file is thrown away on any failure: a journal of its own would only be a
  // second file to leave behind. The file is synced once, whole, before it is renamed.
  if (copy.Execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF") != SQLITE_OK)
    return copy.Message();
  sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
  if (backup == nullptr) return copy.Message();
  // All pages in one step: the copy is read in one read transaction, one state of the library,
  // however much other programs write meanwhile.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMilliseconds);
  int code = SQLITE_OK;
  for (;;) {
    code = sqlite3_backup_step(backup, -1);
    if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || std::chrono::steady_clock::now() > give_up)
      break;
    sqlite3_sleep(kRetryMilliseconds);
  }
  sqlite3_backup_finish(backup);
  if (code != SQLITE_DONE) return sqlite3_errstr(code);
  return "";
}

}  // namespace

std::string CopyDatabase(Database& source, const std::string& out) {
  struct stat status {};
  bool existed = stat(out.c_str(), &status) == 0;
  std::string reason;
  std::string problem = interchange::ReplaceFileWith(out, [&](FileReplacement& file) {
    reason = BackUpInto(source, file.temporary_path());
    return reason.empty() ? 0 : -1;
  });
  if (!reason.empty()) return reason + (existed ? "; the file is unchanged" : "");
  return problem;
}

std::string Library::Backup(const std::string& out) {
  // Replacing the library (or its write-ahead log) by a copy of itself would destroy it.
  struct stat library_status {}, out_status {};
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (stat((store_->path + suffix).c_str(), &library_status) == 0 &&
        stat(out.c_str(), &out_status) == 0 && library_status.st_dev == out_status.st_dev &&
        library_status.st_ino == out_status.st_ino)
      return out + ": is the library itself";
  }
  if (std::string problem = CopyDatabase(store_->db, out); !problem.empty())
    return out + ": " + problem;
  return "";
}

}  // namespace library
