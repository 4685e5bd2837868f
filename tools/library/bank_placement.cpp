#include "bank_placement.h"

#include <algorithm>
#include <cstring>

#include "interchange/bank_file_lock.h"
#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "library_tool.h"

namespace library_tool {

int CheckBankName(const std::string& path, std::ostream& err) {
  if (interchange::FormatOfPath(path)) return kExitSuccess;
  return Report(err, path + ": " + interchange::UnknownExtension(), kExitUsage);
}

std::string PlaceIntoBank(const std::string& path, bool existing, int at,
                          const std::vector<PlacedSound>& sounds) {
  // The bank is read, changed and replaced under its file's lock, the one tulvex-bank and the
  // Save screen take: another writer's change is waited for and then kept.
  interchange::BankFileLock lock;
  if (std::string problem = lock.Acquire(path); !problem.empty())
    return path + ": " + problem + "; nothing written";
  PatchBankData bank{};
  interchange::PatchSet programs;
  if (existing) {
    interchange::ReadReport report = interchange::ReadBankFile(path, bank);
    if (!report.ok()) return path + ": " + report.error;
    programs = report.held;
  }
  for (size_t i = 0; i < sounds.size() && at + static_cast<int>(i) < kPatchCount; ++i) {
    auto n = static_cast<size_t>(at) + i;
    bank.records[n] = sounds[i].record;
    bank.names[n].fill('\0');
    std::memcpy(bank.names[n].data(), sounds[i].name.data(), std::min<size_t>(sounds[i].name.size(), kNameLength));
    programs.set(n);
  }
  if (std::string problem = interchange::WriteBankFile(path, bank, programs); !problem.empty())
    return path + ": " + problem;
  return "";
}

}  // namespace library_tool
