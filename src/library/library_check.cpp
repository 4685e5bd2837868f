// Library::Check: SQLite's own integrity check of the file, then the library's checks of what
// its tables promise each other, one row each in kOwnChecks.
#include "library/library.h"
#include "library/journal.h"
#include "library/store.h"

namespace library {

namespace {

struct OwnCheck {
  const char* fault;      // what a fault is, before the count: "sightings whose sound is missing: 3"
  const char* count_sql;  // the number of faults
};

constexpr OwnCheck kOwnChecks[] = {
    {"sightings whose sound is missing",
     "SELECT count(*) FROM sightings g WHERE NOT EXISTS (SELECT 1 FROM sounds s WHERE s.id = g.sound)"},
    {"sightings whose source is missing",
     "SELECT count(*) FROM sightings g WHERE NOT EXISTS (SELECT 1 FROM sources o WHERE o.id = g.source)"},
    {"tags whose sound is missing",
     "SELECT count(*) FROM tags t WHERE NOT EXISTS (SELECT 1 FROM sounds s WHERE s.id = t.sound)"},
    // A snapshot is whole when it has its source and each of the 100 programs a sound that exists.
    {"snapshots not whole",
     "SELECT count(*) FROM snapshots n WHERE NOT EXISTS (SELECT 1 FROM sources o WHERE o.id = n.source) "
     "OR (SELECT count(*) FROM snapshot_programs p JOIN sounds s ON s.id = p.sound "
     "WHERE p.snapshot = n.id AND p.program BETWEEN 0 AND 99) != 100"},
    {"snapshot programs of no snapshot",
     "SELECT count(*) FROM snapshot_programs p WHERE NOT EXISTS (SELECT 1 FROM snapshots n WHERE n.id = p.snapshot)"},
};

// The first of SQLite's integrity messages, and how many more there are; "" for "ok".
std::string IntegrityFault(Library::Store& store) {
  Statement check = store.Prepare("PRAGMA integrity_check");
  std::string first;
  int more = 0;
  std::string stopped;
  // A damaged file can end the check itself after its first findings: those are kept.
  try {
    while (check.Next()) {
      std::string line = check.Text(0);
      if (line == "ok") continue;
      // Some messages take two lines ("*** in database main ***" and the fault): one line here.
      for (char& ch : line)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
      if (first.empty()) first = line;
      else ++more;
    }
  } catch (const SqliteFailure& failure) {
    stopped = failure.what();
  }
  if (first.empty() && stopped.empty()) return "";
  if (first.empty()) return "integrity_check: " + stopped;
  return "integrity_check: " + first + (more > 0 ? " (and " + std::to_string(more) + " more)" : "") +
         (stopped.empty() ? "" : ", then " + stopped);
}

}  // namespace

CheckReport Library::Check() {
  CheckReport report;
  // The tables' checks, and the journal's: every entry well formed.
  report.checks = static_cast<int>(std::size(kOwnChecks)) + 1;
  try {
    ReadTransaction reading(store_->db);
    if (std::string fault = IntegrityFault(*store_); !fault.empty()) report.faults.push_back(fault);
    for (const OwnCheck& check : kOwnChecks) {
      Statement count = store_->Prepare(check.count_sql);
      if (int64_t faults = count.Next() ? count.Int(0) : 0; faults > 0)
        report.faults.push_back(check.fault + (": " + std::to_string(faults)));
    }
    if (std::string fault = library::CheckJournal(*store_); !fault.empty()) report.faults.push_back(fault);
  } catch (const StoreFailure& failure) {
    report.faults.push_back(std::string("the checks could not run: ") + failure.what());
  }
  return report;
}

}  // namespace library
