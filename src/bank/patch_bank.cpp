/*
 * Owns the bank and the rules for patch names: testing, showing, typing and generating them. Two
 * tests of emptiness differ: NameIsBlank accepts white space as empty, while PatchHoldsData looks
 * only at the first byte. A name of ten blanks is therefore blank, yet its patch counts as holding
 * data.
 */
#include "bank/patch_bank.h"

#include <cstdio>
#include <string>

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

std::string TypedNameRefusal(std::string_view name) {
  // Place by place under the picture, as the form's field takes what is typed into it.
  constexpr std::string_view picture = kNamePicture;
  std::string quoted = "the name \"" + std::string(name) + "\"";
  // The length is checked first, so that picture[i] below stays within the picture.
  if (name.size() > picture.size())
    return quoted + " is longer than " + std::to_string(picture.size()) + " characters";
  for (size_t i = 0; i < name.size(); ++i)
    if (!sys::PictureTakes(picture[i], name[i]))
      return quoted + " holds a character other than a letter, a digit or a blank";
  return "";
}

PatchName TypedName(std::string_view name) {
  PatchName slot{};
  // The temporary string supplies the closing NUL that a string_view need not have.
  sys::PadWithBlanks(slot.data(), std::string(name.substr(0, kNameLength)).c_str(), kNameLength);
  return slot;
}

void SetGeneratedName(PatchBankData& bank, int n) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", n % 1000);
  PatchName& name = bank.names[n];
  // The text below fills ten places, so this leaves the eleventh as the closing NUL.
  name.fill('\0');
  const char text[] = {'P', 'a', 't', 'c', 'h', ' ', number[0], number[1], number[2], ' '};
  for (size_t i = 0; i < sizeof text; ++i) name[i] = text[i];
}
