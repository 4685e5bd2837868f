#pragma once
// Sounds placed into an existing bank file (--into) from patch `at` on: read, changed and
// replaced under the bank file's lock, its bytes before and after in the library's journal so
// that undo can put it back, as export --into does. The operations on sounds use it.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bank/patch_bank.h"
#include "library/library.h"

namespace library_tool {

struct PlacedSound {
  PatchRecord record{};
  std::string name;  // a name slot's bytes, up to 10
};

// "" or the one line naming the file and the problem; nothing is written then. `what` is the
// journal's line for it.
std::string PlaceIntoBank(library::Library& library, const std::string& path, int at,
                          const std::vector<PlacedSound>& sounds, const std::string& what);
// The bank file's name has an extension of a known format; else the usage line's status.
int CheckBankName(const std::string& path, std::ostream& err);

}  // namespace library_tool
