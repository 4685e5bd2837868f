#pragma once
// The name a patch gets when it comes from the instrument or a file without names.
#include "bank/patch_bank.h"

namespace interchange {

// "Patch ", the number right-aligned in three columns, a blank: "Patch   7 ", "Patch  42 ".
PatchName GeneratedName(int n);

}  // namespace interchange
