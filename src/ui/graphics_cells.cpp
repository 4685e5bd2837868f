#include "ui/graphics_cells.h"

namespace ui {

namespace {

// Braille dot bits by (column, row) of the 2 x 4 dots.
constexpr uint8_t kDotBits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
// Which colour wins a tie: the envelope colours over the frame's grey.
constexpr int kPreference[4] = {0, 2, 3, 1};

// The colour that most of the counted lit pixels have; on a tie the envelope colours win over
// the frame's grey; 0 when no pixel is lit.
int MainColour(const int (&counts)[4]) {
  int best = 0;
  for (int colour = 1; colour < 4; ++colour)
    if (counts[colour] > 0 &&
        (best == 0 || counts[colour] > counts[best] ||
         (counts[colour] == counts[best] && kPreference[colour] > kPreference[best])))
      best = colour;
  return best;
}

// The main colour of a square of pixels.
int SquareColour(const GraphicsImage& image, int top, int left, int height, int width) {
  int counts[4] = {};
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) ++counts[image.pixels[y][x]];
  return MainColour(counts);
}

}  // namespace

uint8_t GraphicsColourAttribute(int palette, int colour) {
  // Palette 0: green, red, brown; palette 1: cyan, magenta, light grey.
  static constexpr uint8_t kAttributes[2][4] = {{0x00, 0x02, 0x04, 0x06}, {0x00, 0x03, 0x05, 0x07}};
  return kAttributes[palette & 1][colour & 3];
}

GraphicsCells LayOutGraphicsText(const GraphicsImage& image) {
  GraphicsCells cells{};
  for (int row = 0; row < kGraphicsTextRows; ++row) {
    const auto& line = image.text[row];
    int column = 0;
    while (column < kGraphicsTextColumns) {
      char ch = line[column].character;
      if (ch == '\0' || ch == ' ') {
        ++column;
        continue;
      }
      int end = column;
      while (end < kGraphicsTextColumns && line[end].character != '\0' &&
             line[end].character != ' ')
        ++end;
      // The word covers terminal columns 2 x column to 2 x end - 1; centre it there.
      int length = end - column;
      int start = 2 * column + length / 2;
      for (int i = 0; i < length; ++i) {
        GraphicsCell& cell = cells[row][start + i];
        cell.glyph = static_cast<unsigned char>(line[column + i].character);
        cell.attribute = GraphicsColourAttribute(image.palette, line[column + i].colour);
        cell.text = true;
      }
      column = end;
    }
  }
  return cells;
}

GraphicsCells LayOutGraphicsBlocks(const GraphicsImage& image) {
  GraphicsCells cells = LayOutGraphicsText(image);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      GraphicsCell& cell = cells[row][column];
      if (cell.text) continue;
      int upper = SquareColour(image, 8 * row, 4 * column, 4, 4);
      int lower = SquareColour(image, 8 * row + 4, 4 * column, 4, 4);
      if (upper == 0 && lower == 0) continue;
      if (upper == lower) {
        cell.glyph = U'\u2588';
        cell.attribute = GraphicsColourAttribute(image.palette, upper);
      } else if (upper != 0) {
        cell.glyph = U'\u2580';
        cell.attribute = static_cast<uint8_t>(GraphicsColourAttribute(image.palette, upper) |
                                              GraphicsColourAttribute(image.palette, lower) << 4);
      } else {
        cell.glyph = U'\u2584';
        cell.attribute = GraphicsColourAttribute(image.palette, lower);
      }
    }
  }
  return cells;
}

GraphicsCells LayOutGraphicsCells(const GraphicsImage& image) {
  GraphicsCells cells = LayOutGraphicsText(image);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      GraphicsCell& cell = cells[row][column];
      if (cell.text) continue;
      int counts[4] = {};
      uint8_t bits = 0;
      for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 4; ++dy) {
          bool on = false;
          for (int py = 0; py < 2; ++py) {
            for (int px = 0; px < 2; ++px) {
              int colour = image.pixels[8 * row + 2 * dy + py][4 * column + 2 * dx + px];
              if (colour != 0) {
                on = true;
                ++counts[colour];
              }
            }
          }
          if (on) bits |= kDotBits[dx][dy];
        }
      }
      if (bits == 0) continue;
      cell.glyph = 0x2800 + bits;
      cell.attribute = GraphicsColourAttribute(image.palette, MainColour(counts));
    }
  }
  return cells;
}

}  // namespace ui
