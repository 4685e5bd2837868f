/*
 * Prints the bank's names column by column; patch 47 lands in row 8, column 32.
 */
#include "editor/bank_name_list.h"

#include <cstdio>
#include <string_view>

#include "bank/patch_bank.h"
#include "ui/kit.h"

void BankNameList() {
  int attribute = ui::TextAttribute();
  for (int n = 0; n < kPatchCount; ++n) {
    char entry[4 + kNameLength];
    // The NUL written at entry[3] is overwritten by the first name cell.
    std::snprintf(entry, 4, "%2d)", n);
    auto cells = NameCells(PatchBank.names[n]);
    for (int i = 0; i < kNameLength; ++i) entry[3 + i] = cells[i];
    ui::PrintAt(n % 20 + 1, 2 + 15 * (n / 20), attribute, std::string_view(entry, 3 + kNameLength));
  }
}
