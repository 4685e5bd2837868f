// Patch numbers as tulvex-bank's command line gives them: the lists of upload --programs and
// the FILE:N-M words of copy.
#include "tools/bank/patch_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using bank_tool::BankAndRange;
using bank_tool::ParseBankAndRange;
using bank_tool::ParsePatchList;

TEST(PatchList, ListsRangesAndWhatIsRefused) {
  using List = std::vector<int>;
  struct Case {
    const char* text;
    std::optional<List> patches;  // none: refused
  };
  const Case cases[] = {
      {"5", List{5}},
      {"0", List{0}},
      {"99", List{99}},
      {"0-9", List{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"3,7,12-15", List{3, 7, 12, 13, 14, 15}},
      {"15,3,7", List{3, 7, 15}},         // ascending, whatever the order given
      {"7,3-8,7", List{3, 4, 5, 6, 7, 8}},  // each once
      {"07", List{7}},                     // leading zeros
      {"099", List{99}},
      {"98-99", List{98, 99}},
      {"4-4", List{4}},
      {"100", std::nullopt},
      {"0-100", std::nullopt},
      {"3-1", std::nullopt},  // a range runs upwards
      {"", std::nullopt},
      {",5", std::nullopt},
      {"5,", std::nullopt},
      {"5,,6", std::nullopt},
      {"-5", std::nullopt},
      {"5-", std::nullopt},
      {"1-2-3", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"+5", std::nullopt},
      {"0x5", std::nullopt},
      {"0005", std::nullopt},
      {"99999999999", std::nullopt},  // no overflow into a small number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParsePatchList(c.text), c.patches);
  }
}

TEST(BankAndRange, FileNamesWithAPatchOrARangeAfterTheLastColon) {
  struct Case {
    const char* text;
    bool range_allowed;
    std::optional<BankAndRange> read;  // none: refused
  };
  const Case cases[] = {
      {"bank.TVX", true, BankAndRange{"bank.TVX", -1, -1}},
      {"bank.syx:12", true, BankAndRange{"bank.syx", 12, 12}},
      {"bank.TVX:10-19", true, BankAndRange{"bank.TVX", 10, 19}},
      {"bank.TVX:0", false, BankAndRange{"bank.TVX", 0, 0}},
      {"bank.TVX:90", false, BankAndRange{"bank.TVX", 90, 90}},
      // Only digits after a colon make a patch; anything else is part of the name.
      {"a:b.TVX", true, BankAndRange{"a:b.TVX", -1, -1}},
      {"c:/banks/x.json", true, BankAndRange{"c:/banks/x.json", -1, -1}},
      {"bank.TVX:", true, BankAndRange{"bank.TVX:", -1, -1}},
      {"bank.TVX:x1", true, BankAndRange{"bank.TVX:x1", -1, -1}},
      {"old:3.TVX:7", true, BankAndRange{"old:3.TVX", 7, 7}},
      // Digits after the colon that are no patch or range.
      {"bank.TVX:100", true, std::nullopt},
      {"bank.TVX:9-3", true, std::nullopt},
      {"bank.TVX:5-", true, std::nullopt},
      {"bank.TVX:-5", true, std::nullopt},
      {"bank.TVX:1-3", false, std::nullopt},  // a destination takes one patch
      {"bank.TVX:3-3", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"" + (c.range_allowed ? "" : " (one patch)"));
    std::optional<BankAndRange> read = ParseBankAndRange(c.text, c.range_allowed);
    ASSERT_EQ(read.has_value(), c.read.has_value());
    if (!read) continue;
    EXPECT_EQ(read->path, c.read->path);
    EXPECT_EQ(read->first, c.read->first);
    EXPECT_EQ(read->last, c.read->last);
  }
}

}  // namespace
