#pragma once
// The 320 x 200 four-colour graphics screen as an off-screen image: pixels, and the text printed
// in 8 x 8 cells (40 columns by 25 rows, counted from 1).
#include <array>
#include <cstdint>

namespace ui {

constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
constexpr int kGraphicsTextRows = 25;
constexpr int kGraphicsTextColumns = 40;
constexpr int kGraphicsCell = 8;

struct GraphicsText {
  char character = '\0';  // NUL: nothing printed in this cell
  uint8_t colour = 0;
  bool operator==(const GraphicsText&) const = default;
};

struct GraphicsImage {
  std::array<std::array<uint8_t, kGraphicsWidth>, kGraphicsHeight> pixels{};  // [y][x], 0 to 3
  // [row - 1][column - 1]
  std::array<std::array<GraphicsText, kGraphicsTextColumns>, kGraphicsTextRows> text{};
  int palette = 0;
  uint8_t Pixel(int x, int y) const { return pixels[y][x]; }
  // Text cell at (row, column), counted from 1.
  const GraphicsText& TextAt(int row, int column) const { return text[row - 1][column - 1]; }
};

}  // namespace ui
