#pragma once
// The .json bank: a readable, diffable form. Each patch that holds data (bank/patch_bank.h) is
// an object with its number, its name (the 10 bytes as held, trailing NULs left off,
// every byte that is not printable ASCII written as the \u00XX escape of its value), its 38
// parameters by key (parameter_keys.h) and, only where a record byte holds bits 4 to 7, which
// no parameter owns, that byte in "record_bytes". Reading and writing give back the same bank.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"

namespace interchange {

using Json = nlohmann::ordered_json;

// Patch n as its object in the file.
Json PatchToJson(const PatchBankData& bank, int n);
// The name's bytes as a string of code points U+0000 to U+00FF (in UTF-8), trailing NULs left off.
std::string NameToJsonText(const PatchName& name);
// JSON text, ASCII only, ending in a line feed; control bytes and DEL inside names escaped.
std::string DumpJson(const Json& value);

std::string WriteJson(const PatchBankData& bank);
// Checks every key and value and names the patch and key of the first bad one (a key given
// twice is bad, a whole number may be written as 6.0 or 6e0); the bank is left as it was when
// any is bad. Patches the file does not list are left as they were; a listed patch without a
// name, which would be an empty one, takes the generated name of a SysEx program, with a warning.
ReadReport ReadJson(std::span<const uint8_t> bytes, PatchBankData& bank);

}  // namespace interchange
