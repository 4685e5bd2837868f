#include "screens/common/bank_name_list.h"

#include <cstdio>
#include <string_view>

#include "bank/patch_bank.h"
#include "ui/kit.h"

void BankNameList() {
  constexpr int kRows = 20, kColumns = 5, kColumnStep = 15, kFirstColumn = 2;
  int attribute = ui::TextAttribute();
  for (int j = 0; j < kColumns; ++j) {
    for (int r = 0; r < kRows; ++r) {
      int n = kRows * j + r;
      int column = kFirstColumn + kColumnStep * j;
      char number[8];
      std::snprintf(number, sizeof number, "%2d)", n);
      // Names are put into the cells as they are: a received or loaded name may hold any byte,
      // and none of them may move the cursor or ring the bell.
      auto cells = NameCells(PatchBank.names[n]);
      ui::PrintAt(r + 1, column, attribute, number);
      ui::PrintAt(r + 1, column + 3, attribute, std::string_view(cells.data(), kNameLength));
    }
  }
}
