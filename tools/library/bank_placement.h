#pragma once
// Sounds placed into a bank file from patch `at` on: into an existing bank (--into), read,
// changed and replaced under the bank file's lock, or as a new bank holding them alone. What
// export and the operations on sounds share.
#include <string>
#include <utility>
#include <vector>

#include "bank/patch_bank.h"

namespace library_tool {

struct PlacedSound {
  PatchRecord record{};
  std::string name;  // a name slot's bytes, up to 10
};

// "" or the one line naming the file and the problem; nothing is written then.
std::string PlaceIntoBank(const std::string& path, bool existing, int at,
                          const std::vector<PlacedSound>& sounds);
// The bank file's name has an extension of a known format; else the usage line's status.
int CheckBankName(const std::string& path, std::ostream& err);

}  // namespace library_tool
