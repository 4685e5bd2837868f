#include "app/bank_at_start.h"

#include "bank/patch_bank.h"
#include "interchange/bank_io.h"
#include "screens/files/seen_bank_files.h"
#include "system/file_stamp.h"

namespace {

// True when the file gave patch n: a reader leaves the slot of an empty record as it was (here
// all zero), and gives every patch it takes a name or record bytes.
bool Taken(const PatchBankData& read, const interchange::ReadReport& report, int n) {
  return report.held[n] && (read.names[n][0] != '\0' || read.records[n] != PatchRecord{});
}

}  // namespace

bool OpenBankAtStart(const std::string& path, std::ostream& err) {
  PatchBankData read{};
  // Taken before the read: a change made while it reads shows as a change at the next save.
  std::optional<sys::FileStamp> stamp = sys::StampOfPath(path);
  interchange::ReadReport report = interchange::ReadBankFile(path, read);
  if (!report.ok()) {
    err << "tulvex: " << path << ": " << report.error << "\n";
    return false;
  }
  bool any = false;
  for (int n = 0; n < kPatchCount; ++n) any = any || Taken(read, report, n);
  if (!any) {
    err << "tulvex: " << path << ": the file holds no patch\n";
    return false;
  }
  for (const std::string& warning : report.warnings)
    err << "tulvex: " << path << ": " << warning << "\n";
  for (int n = 0; n < kPatchCount; ++n) {
    if (!Taken(read, report, n)) continue;
    PatchBank.names[n] = read.names[n];
    PatchBank.records[n] = read.records[n];
  }
  NoteBankFileSeen(path, stamp);
  return true;
}
