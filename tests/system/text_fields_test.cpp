// The shared text helpers: white space, fixed-width texts ending at a NUL, and typed numbers,
// the last checked through both of their users (the kit's text fields and the form's values).
#include "system/text_fields.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bank/field_conversion.h"
#include "ui/kit.h"

namespace {

TEST(TextFields, PaddedTextStopsAtTheFirstNul) {
  struct Case {
    std::string text;
    int count;
    std::string out;
  };
  const Case cases[] = {
      {std::string("ab\0cd", 5), 5, "ab   "},
      {"abcdefghij", 10, "abcdefghij"},
      {std::string("\0xyz", 4), 4, "    "},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    std::string out(static_cast<size_t>(c.count), '#');
    sys::PadWithBlanks(out.data(), c.text.data(), c.count);
    EXPECT_EQ(out, c.out) << c.text;
  }
  char in_place[] = {'n', 'a', 'm', '\0', 'X', 'Y'};
  sys::PadWithBlanks(in_place, in_place, 6);
  EXPECT_EQ(std::string(in_place, 6), "nam   ");
}

TEST(TextFields, WhiteSpaceIsTheSixCharactersOfTheStandardConversion) {
  for (char ch : {' ', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(sys::IsWhiteSpace(ch)) << int(ch);
  for (char ch : {'\0', 'a', '_', '\x1b', '\x7f', '\xa0'}) EXPECT_FALSE(sys::IsWhiteSpace(ch)) << int(ch);
  EXPECT_TRUE(ui::FieldIsBlank("\v\f\r\n"));
}

// The kit's numbers and the form's 16-bit numbers read a text the same way and stop at their
// limits; a long text never wraps round into a small number (65537 once came out as 1, which
// the 0 - 1 range check of a switch accepted).
TEST(TextFields, BothNumberConversionsSaturate) {
  struct Case {
    const char* text;
    int number;     // ui::NumberFromField
    int16_t short_number;  // TextToNumber
  };
  const Case cases[] = {
      {" 7", 7, 7},
      {"\n\v\f\r 12x", 12, 12},
      {"-1", -1, -1},
      {"+", 0, 0},
      {"65537", 65537, INT16_MAX},
      {"-65537", -65537, INT16_MIN},
      {"99999999999999999999", INT_MAX, INT16_MAX},
      {"-99999999999999999999", INT_MIN, INT16_MIN},
      {"2147483648", INT_MAX, INT16_MAX},
      {"-2147483648", INT_MIN, INT16_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::NumberFromField(c.text), c.number) << c.text;
    EXPECT_EQ(TextToNumber(c.text), c.short_number) << c.text;
  }
  EXPECT_EQ(sys::ParseNumber("300", 0, 255), 255);
  EXPECT_EQ(sys::ParseNumber("-3", 0, 255), 0);
}

}  // namespace
