#pragma once
// Patch numbers as a command line gives them: lists ("5", "0-9", "3,7,12-15") and bank files
// with a patch or a range after a colon ("bank.syx:12", "bank.TVX:10-19").
#include <optional>
#include <string>
#include <vector>

namespace bank_tool {

// The patches of a list in ascending order, each once; none when the text is no list of
// numbers from 0 to 99 (a range runs upwards).
std::optional<std::vector<int>> ParsePatchList(const std::string& text);

struct BankAndRange {
  std::string path;
  int first = -1;  // -1: no patch given
  int last = -1;
};

// "FILE", "FILE:N" or "FILE:N-M"; none when what follows the last colon is a bad range.
// A colon followed by anything but digits belongs to the file name.
std::optional<BankAndRange> ParseBankAndRange(const std::string& text, bool range_allowed);

}  // namespace bank_tool
