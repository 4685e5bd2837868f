#include "bank/patch_bank.h"

#include <cstdio>

#include "system/text_fields.h"

PatchBankData PatchBank;

bool BankIsEmpty() { return NameIsBlank(PatchBank.names[0]); }

bool NameIsBlank(const PatchName& name) {
  for (char ch : name) {
    if (ch == '\0') return true;
    if (!sys::IsWhiteSpace(ch)) return false;
  }
  return true;  // eleven white-space bytes and no NUL: nothing but blanks
}

bool PatchHoldsData(const PatchBankData& bank, int n) { return bank.names[n][0] != '\0'; }

std::array<char, kNameLength + 1> NameCells(const PatchName& name) {
  std::array<char, kNameLength + 1> cells{};
  sys::PadWithBlanks(cells.data(), name.data(), kNameLength);
  return cells;
}

bool NameTakes(char ch) { return sys::PictureTakes(kNamePicture[0], ch); }

void SetGeneratedName(PatchBankData& bank, int n) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", n % 1000);
  PatchName& name = bank.names[n];
  name.fill('\0');
  const char text[] = {'P', 'a', 't', 'c', 'h', ' ', number[0], number[1], number[2], ' '};
  for (size_t i = 0; i < sizeof text; ++i) name[i] = text[i];
}
