// The --delay value every program but tulvex reads: digits only, 1 to 32767, anything else
// refused with one line (tulvex's DELAY word is the forgiving one, tested with start-up).
#include "midi/pacing_delay.h"

#include <gtest/gtest.h>

namespace {

TEST(PacingDelayOption, OnlyANumberInTheRangeIsTaken) {
  const std::string refused =
      "a pacing delay is a whole number of microseconds from 1 to 32767";
  struct Case {
    const char* text;
    int delay;  // 0: refused
  } cases[] = {
      {"1", 1},       {"500", 500},   {"32767", 32767}, {"0500", 500}, {"0", 0},
      {"32768", 0},   {"99999999999999999999", 0},      {"", 0},       {"abc", 0},
      {"-5", 0},      {"+5", 0},      {" 5", 0},        {"5x", 0},     {"5.0", 0},
  };
  for (const Case& c : cases) {
    int delay = -1;
    std::string problem = ReadPacingDelayOption(c.text, delay);
    if (c.delay == 0) {
      EXPECT_EQ(problem, refused) << c.text;
      EXPECT_EQ(delay, -1) << c.text;
    } else {
      EXPECT_EQ(problem, "") << c.text;
      EXPECT_EQ(delay, c.delay) << c.text;
    }
  }
  EXPECT_EQ(PacingDelayHelp(), "pacing wait after each byte, 1 to 32767 microseconds (default 500)");
}

}  // namespace
