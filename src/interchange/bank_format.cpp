#include "interchange/bank_format.h"

#include <array>
#include <cctype>

namespace interchange {

namespace {

struct FormatEntry {
  BankFormat format;
  const char* extension;
  bool names;
};

constexpr std::array<FormatEntry, 4> kFormats = {{
    {BankFormat::kTvx, ".TVX", true},
    {BankFormat::kSyx, ".syx", false},
    {BankFormat::kMid, ".mid", false},
    {BankFormat::kJson, ".json", true},
}};

const FormatEntry& EntryOf(BankFormat format) {
  for (const FormatEntry& entry : kFormats)
    if (entry.format == format) return entry;
  return kFormats[0];
}

bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

}  // namespace

const char* const kUnknownExtension =
    "unknown extension: a bank file ends in .TVX, .syx, .mid or .json";

std::optional<BankFormat> FormatOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string extension = path.substr(dot);
  for (const FormatEntry& entry : kFormats)
    if (SameIgnoringCase(extension, entry.extension)) return entry.format;
  return std::nullopt;
}

const char* FormatExtension(BankFormat format) { return EntryOf(format).extension; }

bool FormatCarriesNames(BankFormat format) { return EntryOf(format).names; }

}  // namespace interchange
