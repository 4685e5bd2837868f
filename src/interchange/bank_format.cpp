#include "interchange/bank_format.h"

#include <cctype>

#include "interchange/json_format.h"
#include "interchange/mid_format.h"
#include "interchange/syx_format.h"
#include "interchange/tvx_format.h"

namespace interchange {

namespace {

ReadReport ReadTvxBytes(std::span<const uint8_t> bytes, PatchBankData& bank) {
  return ReadTvx(bytes, bank);
}

std::string WriteTvxBytes(const PatchBankData& bank, const PatchSet&, std::vector<uint8_t>& bytes) {
  bytes = WriteTvx(bank);
  return "";
}

std::string WriteSyxBytes(const PatchBankData& bank, const PatchSet& programs,
                          std::vector<uint8_t>& bytes) {
  std::string error;
  WriteSyx(bank, programs, bytes, error);
  return error;
}

std::string WriteMidBytes(const PatchBankData& bank, const PatchSet& programs,
                          std::vector<uint8_t>& bytes) {
  std::string error;
  WriteMid(bank, programs, bytes, error);
  return error;
}

std::string WriteJsonBytes(const PatchBankData& bank, const PatchSet&, std::vector<uint8_t>& bytes) {
  std::string text = WriteJson(bank);
  bytes.assign(text.begin(), text.end());
  return "";
}

bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

// "a, b, c or d".
template <typename Item>
std::string ListOf(Item item) {
  const std::vector<BankFormatRow>& rows = BankFormats();
  std::string list;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) list += i + 1 == rows.size() ? " or " : ", ";
    list += item(rows[i]);
  }
  return list;
}

}  // namespace

const std::vector<BankFormatRow>& BankFormats() {
  static const std::vector<BankFormatRow> rows = {
      {"tvx", {".TVX"}, "tulvex's own", true, ReadTvxBytes, WriteTvxBytes},
      {"syx", {".syx"}, "raw SysEx", false, ReadSyx, WriteSyxBytes},
      {"mid", {".mid"}, "Standard MIDI File", false, ReadMid, WriteMidBytes},
      {"json", {".json"}, "readable", true, ReadJson, WriteJsonBytes},
  };
  return rows;
}

const BankFormatRow& FormatRow(BankFormat format) {
  const size_t place = static_cast<size_t>(format);
  return place < BankFormats().size() ? BankFormats()[place] : BankFormats().front();
}

std::optional<BankFormat> FormatOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string extension = path.substr(dot);
  const std::vector<BankFormatRow>& rows = BankFormats();
  for (size_t place = 0; place < rows.size(); ++place)
    for (const char* known : rows[place].extensions)
      if (SameIgnoringCase(extension, known)) return static_cast<BankFormat>(place);
  return std::nullopt;
}

std::optional<BankFormat> FormatOfWord(const std::string& word) {
  const std::vector<BankFormatRow>& rows = BankFormats();
  for (size_t place = 0; place < rows.size(); ++place)
    if (SameIgnoringCase(word, rows[place].word)) return static_cast<BankFormat>(place);
  return std::nullopt;
}

const char* FormatExtension(BankFormat format) { return FormatRow(format).extensions.front(); }

bool FormatCarriesNames(BankFormat format) { return FormatRow(format).carries_names; }

std::string FormatExtensionList() {
  return ListOf([](const BankFormatRow& row) { return std::string(row.extensions.front()); });
}

std::string FormatWordList() {
  return ListOf([](const BankFormatRow& row) { return std::string(row.word); });
}

std::string UnknownExtension() {
  return "unknown extension: a bank file ends in " + FormatExtensionList();
}

}  // namespace interchange
