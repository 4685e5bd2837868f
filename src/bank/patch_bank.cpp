#include "bank/patch_bank.h"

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

std::array<char, kNameLength + 1> NameCells(const PatchName& name) {
  std::array<char, kNameLength + 1> cells{};
  sys::PadWithBlanks(cells.data(), name.data(), kNameLength);
  return cells;
}
