// The progress meter the command-line programs share: one line redrawn in place, no more often
// than asked (the first drawing and the full bar always), the closing line under the program's
// name; nothing but the closing line without a terminal.
#include "system/progress_meter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/manual_clock.h"

namespace {

class ProgressMeterTest : public testing::Test {
 protected:
  void SetUp() override { sys::InstallClock(&clock); }
  void TearDown() override { sys::InstallClock(nullptr); }
  ManualClock clock;
  std::ostringstream err;
};

TEST_F(ProgressMeterTest, RedrawsNoMoreOftenThanAskedAndEndsFull) {
  sys::ProgressMeter meter(err, 80, {"tulvex-library", "importing", "file", 4, 100'000});
  meter.Update(1);
  clock.now += 50'000;
  meter.Update(2);  // too soon after the first
  clock.now += 60'000;
  meter.Update(3);
  meter.Finish(true, "imported");
  EXPECT_EQ(err.str(),
            "\rimporting file   1 of 4 [.............................] 0:00 elapsed, -:-- left"
            "\rimporting file   3 of 4 [##############...............] 0:00 elapsed, 0:00 left"
            "\rimporting file   4 of 4 [#############################] 0:00 elapsed, 0:00 left\n"
            "tulvex-library: imported in 0.1 s\n");
}

TEST_F(ProgressMeterTest, WithoutATerminalOnlyTheClosingLine) {
  sys::ProgressMeter meter(err, 0, {"tulvex-bank", "receiving", "program", 100});
  for (int n = 1; n <= 100; ++n) meter.Update(n);
  clock.now += 3'100'000;
  meter.Finish(true, "received 100 programs into a.syx");
  EXPECT_EQ(err.str(), "tulvex-bank: received 100 programs into a.syx in 3.1 s\n");
}

}  // namespace
