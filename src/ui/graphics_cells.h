#pragma once
// The graphics screen laid out on the 25 x 80 text cells of a terminal: every cell shows 4 x 8
// pixels as a braille pattern (2 x 4 dots of 2 x 2 pixels) in the cell's main colour, and each
// 8 x 8 text cell of the image takes two terminal cells. Words of printed text stay whole and
// readable: each is centred on the terminal cells of the image cells it was printed in.
#include <array>
#include <cstdint>

#include "ui/graphics_image.h"
#include "ui/screen_image.h"

namespace ui {

struct GraphicsCell {
  char32_t glyph = U' ';   // a braille pattern, a printed character or a blank
  uint8_t attribute = 0;   // PC attribute: the colour on black
  bool text = false;       // a printed character rather than pixels
  bool operator==(const GraphicsCell&) const = default;
};

using GraphicsCells = std::array<std::array<GraphicsCell, kScreenColumns>, kScreenRows>;

// The PC attribute (foreground on black) of a graphics colour in the image's palette.
uint8_t GraphicsColourAttribute(int palette, int colour);
// Where printed characters go: terminal cells holding a character, all others unset.
GraphicsCells LayOutGraphicsText(const GraphicsImage& image);
// Text over braille pixels, for character-cell terminals.
GraphicsCells LayOutGraphicsCells(const GraphicsImage& image);
// Text over half blocks (each cell an upper and a lower 4 x 4 pixel square, in the colour most
// of its lit pixels have), for consoles whose fonts have no braille patterns.
GraphicsCells LayOutGraphicsBlocks(const GraphicsImage& image);

}  // namespace ui
