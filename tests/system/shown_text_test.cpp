// Text from outside as it is printed: control characters and broken UTF-8 made visible.
#include "system/shown_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownTextTest, ControlCharactersAndBrokenUtf8AreEscaped) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Brass 1", "Brass 1"},
      {"", ""},
      {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\nline\r", "tab\\x09here\\x0aline\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"C1 \xc2\x9b" "31m", "C1 \\xc2\\x9b31m"},             // CSI written in UTF-8
      {"raw \x9b", "raw \\x9b"},                             // a lone C1 byte
      {"caf\xc3\xa9 \xe2\x86\x90 \xf0\x9f\x8e\xb9", "caf\xc3\xa9 \xe2\x86\x90 \xf0\x9f\x8e\xb9"},
      {"half \xe2\x86", "half \\xe2\\x86"},                  // cut short
      {"long \xc0\xaf", "long \\xc0\\xaf"},                  // an over-long '/'
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(sys::ShownText(c.in), c.out) << c.out;
}

}  // namespace
