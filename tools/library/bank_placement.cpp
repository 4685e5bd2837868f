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

std::string PlaceIntoBank(library::Library& library, const std::string& path, int at,
                          const std::vector<PlacedSound>& sounds, const std::string& what) {
  // The bank is read, changed and replaced under its file's lock, the one tulvex-bank and the
  // Save screen take: another writer's change is waited for and then kept.
  interchange::BankFileLock lock;
  if (std::string problem = lock.Acquire(path); !problem.empty())
    return path + ": " + problem + "; nothing written";
  PatchBankData bank{};
  interchange::ReadReport report = interchange::ReadBankFile(path, bank);
  if (!report.ok()) return path + ": " + report.error;
  interchange::PatchSet programs = report.held;
  for (size_t i = 0; i < sounds.size() && at + static_cast<int>(i) < kPatchCount; ++i) {
    auto n = static_cast<size_t>(at) + i;
    bank.records[n] = sounds[i].record;
    bank.names[n].fill('\0');
    std::memcpy(bank.names[n].data(), sounds[i].name.data(), std::min<size_t>(sounds[i].name.size(), kNameLength));
    programs.set(n);
  }
  std::vector<uint8_t> before, after;
  if (std::string problem = interchange::ReadFileBytes(path, before); !problem.empty())
    return path + ": " + problem;
  if (std::string problem = interchange::EncodeBank(*interchange::FormatOfPath(path), bank, programs, after);
      !problem.empty())
    return path + ": " + problem;
  return library.ReplaceBankFile(path, before, after, what, static_cast<int>(sounds.size()));
}

}  // namespace library_tool
