#include "editor/bank_name_list.h"

#include <cstdio>

#include "bank/patch_bank.h"
#include "ui/kit.h"

void BankNameList() {
  const int attribute = ui::TextAttribute();
  for (int j = 0; j < 5; ++j) {
    for (int r = 0; r < 20; ++r) {
      const int n = 20 * j + r;
      char entry[16];
      std::snprintf(entry, sizeof entry, "%2d)%s", n, NameCells(PatchBank.names[n]).data());
      ui::PrintAt(r + 1, 2 + 15 * j, attribute, entry);
    }
  }
}
