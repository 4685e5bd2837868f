// The half-block picture of an envelope in the browser's detail pane.
#include "screens/library/envelope_sketch.h"

#include <gtest/gtest.h>

namespace {

// The lit levels of each column, counted from the bottom: a full block 2, a lower half 1.
std::vector<int> Levels(const std::vector<std::string>& picture) {
  std::vector<int> levels(picture.at(0).size(), 0);
  for (const std::string& row : picture)
    for (size_t column = 0; column < row.size(); ++column) {
      char cell = row[column];
      EXPECT_TRUE(cell == '\xDB' || cell == '\xDC' || cell == ' ') << int(cell);
      levels[column] += cell == '\xDB' ? 2 : cell == '\xDC' ? 1 : 0;
    }
  return levels;
}

TEST(EnvelopeSketch, TheFourTimesShapeTheCurve) {
  constexpr int kWidth = 18, kRows = 4, kTop = 8;
  // Instant attack, decay and release at full sustain: full height up to the release.
  std::vector<int> held = Levels(SketchEnvelope(0, 0, 15, 0, kWidth, kRows));
  ASSERT_EQ(held.size(), 18u);
  EXPECT_EQ(held.front(), kTop);
  EXPECT_EQ(held[kWidth - 2], kTop);
  EXPECT_EQ(held.back(), 0);

  // No sustain: the peak, and nothing once the decay is over.
  std::vector<int> pluck = Levels(SketchEnvelope(0, 0, 0, 0, kWidth, kRows));
  EXPECT_EQ(pluck.front(), kTop);
  for (int column = 2; column < kWidth; ++column) EXPECT_EQ(pluck[column], 0) << column;

  // A slow attack climbs over several columns without ever falling.
  std::vector<int> swell = Levels(SketchEnvelope(15, 0, 15, 0, kWidth, kRows));
  EXPECT_LT(swell.front(), kTop / 2);
  for (int column = 1; column < kWidth / 4; ++column) EXPECT_GE(swell[column], swell[column - 1]);
  EXPECT_EQ(swell[kWidth / 2], kTop);

  // Half sustain after a slow decay, a slow release that reaches nothing at the end.
  std::vector<int> pad = Levels(SketchEnvelope(0, 15, 8, 15, kWidth, kRows));
  EXPECT_EQ(pad.front(), kTop);
  EXPECT_GT(pad[1], pad[kWidth / 2]);
  EXPECT_EQ(pad[kWidth / 2], kTop / 2);
  EXPECT_GT(pad[kWidth - 3], pad.back());
  EXPECT_EQ(pad.back(), 0);
}

}  // namespace
