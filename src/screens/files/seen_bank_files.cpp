#include "screens/files/seen_bank_files.h"

#include <map>

namespace {

// Keyed by the resolved path: the same file typed as a relative name or chosen from the
// picker by its full path is one file.
std::map<std::string, sys::FileStamp>& Seen() {
  static std::map<std::string, sys::FileStamp> seen;
  return seen;
}

}  // namespace

void NoteBankFileSeen(const std::string& path, const std::optional<sys::FileStamp>& stamp) {
  std::string key = sys::ResolvedPath(path);
  std::optional<sys::FileStamp> now = stamp ? stamp : sys::StampOfPath(path);
  if (key.empty() || !now) return;
  Seen()[key] = *now;
}

bool BankFileChangedSinceSeen(const std::string& path) {
  auto seen = Seen().find(sys::ResolvedPath(path));
  if (seen == Seen().end()) return false;
  std::optional<sys::FileStamp> now = sys::StampOfPath(path);
  return now && !(*now == seen->second);
}

void ForgetSeenBankFiles() { Seen().clear(); }
