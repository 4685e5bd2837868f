#pragma once
// The one bank of 100 patches held in memory: packed program records and the names beside them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kPatchCount = 100;
constexpr int kRecordSize = 32;
constexpr int kNameSlotSize = 11;
constexpr int kNameLength = 10;

// 32 bytes of 4 data bits each (bits 0 to 3), the data bytes of the instrument's program dump.
using PatchRecord = std::array<uint8_t, kRecordSize>;
// Up to 10 characters and a NUL.
using PatchName = std::array<char, kNameSlotSize>;

struct PatchBankData {
  std::array<PatchRecord, kPatchCount> records{};
  std::array<PatchName, kPatchCount> names{};
};

// Static, all zero at start-up, alive for the whole run.
extern PatchBankData PatchBank;

// True while the name of patch 0 is empty or only white space; only patch 0 is looked at.
bool BankIsEmpty();
// True when the name is empty or only white space up to its NUL (the test BankIsEmpty makes).
bool NameIsBlank(const PatchName& name);
// True when patch n holds a patch: its name does not begin with a NUL byte. A patch whose name
// does is empty, as a bank file's empty record is: no file or transfer makes a program of it.
bool PatchHoldsData(const PatchBankData& bank, int n);
// A name slot as exactly 10 display characters: up to the first NUL, then blanks.
std::array<char, kNameLength + 1> NameCells(const PatchName& name);

// The picture of a patch name as it is typed: 10 places of a letter, a digit or a blank.
constexpr const char* kNamePicture = "XXXXXXXXXX";
// True when a typed name may hold `ch` (the rule of kNamePicture).
bool NameTakes(char ch);
// "" when the name field takes `name` as typed: at most 10 places, each one NameTakes; else the
// reason in one line, the name quoted ("the name \"Pad-2\" holds a character other than a
// letter, a digit or a blank").
std::string TypedNameRefusal(std::string_view name);
// A typed name (TypedNameRefusal gives "") as the field stores it: padded with blanks to 10.
PatchName TypedName(std::string_view name);

// The generated name of patch n, for a program that came without one: "Patch ", n right-aligned
// in three columns, a blank.
void SetGeneratedName(PatchBankData& bank, int n);
