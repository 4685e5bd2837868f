#include "screens/library/envelope_sketch.h"

#include <algorithm>

namespace {

// The curve's height (0 to `top`) in each column: a rise over the attack, a fall to the sustain
// level over the decay, a held sustain, a fall to nothing over the release. Each time takes from
// one column (0) to a quarter of the width (15), the sustain what is left.
std::vector<double> Heights(int attack, int decay, int sustain, int release, int width, int top) {
  auto span = [&](int time) { return 1 + time * std::max(1, width / 4 - 1) / 15; };
  int a = span(attack), d = span(decay), r = span(release);
  int hold = std::max(1, width - a - d - r);
  double level = top * sustain / 15.0;
  std::vector<double> heights;
  for (int i = 0; i < a; ++i) heights.push_back(top * (i + 1.0) / a);
  for (int i = 0; i < d; ++i) heights.push_back(top - (top - level) * (i + 1.0) / d);
  for (int i = 0; i < hold; ++i) heights.push_back(level);
  for (int i = 0; i < r; ++i) heights.push_back(level * (r - i - 1.0) / r);
  heights.resize(static_cast<size_t>(width), 0.0);
  return heights;
}

}  // namespace

std::vector<std::string> SketchEnvelope(int attack, int decay, int sustain, int release, int width,
                                        int rows) {
  int levels = rows * 2;
  std::vector<double> heights = Heights(attack, decay, sustain, release, width, levels);
  std::vector<std::string> picture(static_cast<size_t>(rows), std::string(static_cast<size_t>(width), ' '));
  for (int column = 0; column < width; ++column) {
    int lit = static_cast<int>(heights[static_cast<size_t>(column)] + 0.5);
    for (int row = 0; row < rows; ++row) {
      int lower = (rows - row - 1) * 2;  // the level of this cell's lower half, from the bottom
      bool lower_lit = lit > lower, upper_lit = lit > lower + 1;
      char& cell = picture[static_cast<size_t>(row)][static_cast<size_t>(column)];
      cell = upper_lit ? kSketchFullBlock : lower_lit ? kSketchLowerHalf : ' ';
    }
  }
  return picture;
}
