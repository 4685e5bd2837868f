// A typed patch name under the name field's rule: up to 10 letters, digits and blanks, stored
// padded with blanks; anything else refused with the one line that says why.
#include <gtest/gtest.h>

#include <string>

#include "bank/patch_bank.h"

namespace {

TEST(TypedNameTest, TheFieldsRuleTakesOrRefusesAName) {
  struct Case {
    std::string name, refusal;
  } cases[] = {
      {"Brass 1", ""},
      {"  Lead 20 ", ""},
      {"", ""},
      {"ABCDEFGHIJ", ""},
      {"ABCDEFGHIJK", "the name \"ABCDEFGHIJK\" is longer than 10 characters"},
      {"Pad-2", "the name \"Pad-2\" holds a character other than a letter, a digit or a blank"},
      {"Tab\there", "the name \"Tab\there\" holds a character other than a letter, a digit or a blank"},
      {"Caf\xC3\xA9", "the name \"Caf\xC3\xA9\" holds a character other than a letter, a digit or a blank"},
      {std::string("A\0B", 3), "the name \"A" + std::string(1, '\0') + "B\" holds a character other than a letter, a digit or a blank"},
      {"Bass_", "the name \"Bass_\" holds a character other than a letter, a digit or a blank"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedNameRefusal(c.name), c.refusal) << c.name;
}

TEST(TypedNameTest, ANameIsStoredPaddedWithBlanks) {
  EXPECT_EQ(std::string(TypedName("Pad").data(), kNameSlotSize), std::string("Pad       \0", 11));
  EXPECT_EQ(std::string(TypedName("").data(), kNameSlotSize), std::string("          \0", 11));
  EXPECT_EQ(std::string(TypedName("ABCDEFGHIJ").data(), kNameSlotSize), std::string("ABCDEFGHIJ\0", 11));
}

}  // namespace
