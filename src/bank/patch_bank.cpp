#include "bank/patch_bank.h"

PatchBankData PatchBank;

bool BankIsEmpty() { return NameIsBlank(PatchBank.names[0]); }

bool NameIsBlank(const PatchName& name) {
  for (char ch : name) {
    if (ch == '\0') return true;
    if (!(ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'))
      return false;
  }
  return true;  // eleven white-space bytes and no NUL: nothing but blanks
}

std::array<char, kNameLength + 1> NameCells(const PatchName& name) {
  std::array<char, kNameLength + 1> cells{};
  bool ended = false;
  for (int i = 0; i < kNameLength; ++i) {
    if (name[i] == '\0') ended = true;
    cells[i] = ended ? ' ' : name[i];
  }
  cells[kNameLength] = '\0';
  return cells;
}
