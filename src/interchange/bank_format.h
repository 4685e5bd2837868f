#pragma once
// The bank file formats, told apart by the file name's extension in any case.
#include <optional>
#include <string>

namespace interchange {

enum class BankFormat { kTvx, kSyx, kMid, kJson };

// The format of `path` by its extension (".TVX", ".syx", ".mid", ".json", any case); none for
// any other name.
std::optional<BankFormat> FormatOfPath(const std::string& path);
// Why a name of no bank format is refused: "unknown extension: a bank file ends in ...".
extern const char* const kUnknownExtension;
// ".TVX", ".syx", ".mid" or ".json".
const char* FormatExtension(BankFormat format);
// True for the formats that carry patch names (.TVX and .json).
bool FormatCarriesNames(BankFormat format);

}  // namespace interchange
