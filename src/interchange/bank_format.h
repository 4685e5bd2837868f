#pragma once
// The bank file formats: one row each, told apart by the file name's extension in any case. Every
// list of formats a program shows (usage, messages, --format's words) is made from these rows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace interchange {

// A format is its row's place in BankFormats(). The names are for the code and the tests that
// name a format, in the table's order; a new row needs none.
enum class BankFormat : size_t { kTvx, kSyx, kMid, kJson };

// Reads a file's bytes into the bank (which the caller clears first, or fills for a merge).
using BankReader = ReadReport (*)(std::span<const uint8_t> bytes, PatchBankData& bank);
// The file's bytes for the bank; for a format without names only the programs in `programs`.
// "" or the reason in one line.
using BankWriter = std::string (*)(const PatchBankData& bank, const PatchSet& programs,
                                   std::vector<uint8_t>& bytes);

struct BankFormatRow {
  const char* word;                     // --format's word: "tvx"
  std::vector<const char*> extensions;  // any case; the first is the one shown: ".TVX"
  const char* what;                     // "tulvex's own"
  bool carries_names;
  BankReader read;
  BankWriter write;
};

// Every format, .TVX first.
const std::vector<BankFormatRow>& BankFormats();
const BankFormatRow& FormatRow(BankFormat format);

// The format of `path` by its extension (".TVX", ".tvx", ...); none for any other name.
std::optional<BankFormat> FormatOfPath(const std::string& path);
// True when `path` ends in the extension of a bank format.
inline bool IsBankFileName(const std::string& path) { return FormatOfPath(path).has_value(); }
// The format of --format's word in any case ("tvx", "SYX"); none for any other.
std::optional<BankFormat> FormatOfWord(const std::string& word);
// The extension shown and written: ".TVX".
const char* FormatExtension(BankFormat format);
// True for the formats that carry patch names (.TVX).
bool FormatCarriesNames(BankFormat format);

// The shown extensions as a list: ".TVX, .syx, ... or ...".
std::string FormatExtensionList();
// --format's words as a list: "tvx, syx, ... or ...".
std::string FormatWordList();
// Why a name of no bank format is refused: "unknown extension: a bank file ends in ...".
std::string UnknownExtension();

}  // namespace interchange
