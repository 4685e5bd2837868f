#include "patch_numbers.h"

#include <set>

#include "bank/patch_bank.h"
#include "system/text_fields.h"

namespace bank_tool {

namespace {

// A number from 0 to 99 of at most three digits (leading zeros allowed), or -1.
int PatchNumber(const std::string& text) { return sys::ParseIndex(text, kPatchCount); }

// "N" or "N-M" with N <= M.
bool ParseRange(const std::string& text, int& first, int& last) {
  size_t dash = text.find('-');
  first = PatchNumber(text.substr(0, dash));
  last = dash == std::string::npos ? first : PatchNumber(text.substr(dash + 1));
  return first >= 0 && last >= first;
}

bool AllDigitsOrDash(const std::string& text) {
  if (text.empty()) return false;
  for (char ch : text)
    if (!((ch >= '0' && ch <= '9') || ch == '-')) return false;
  return true;
}

}  // namespace

std::optional<std::vector<int>> ParsePatchList(const std::string& text) {
  std::set<int> patches;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    int first, last;
    if (!ParseRange(text.substr(start, comma - start), first, last)) return std::nullopt;
    for (int n = first; n <= last; ++n) patches.insert(n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return std::vector<int>(patches.begin(), patches.end());
}

std::optional<BankAndRange> ParseBankAndRange(const std::string& text, bool range_allowed) {
  BankAndRange result;
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || !AllDigitsOrDash(text.substr(colon + 1))) {
    result.path = text;
    return result;
  }
  result.path = text.substr(0, colon);
  std::string range = text.substr(colon + 1);
  if (!range_allowed && range.find('-') != std::string::npos) return std::nullopt;
  if (!ParseRange(range, result.first, result.last)) return std::nullopt;
  return result;
}

}  // namespace bank_tool
