#include "ui/terminal/picture_text.h"

#include "ui/terminal/pc_font.h"

namespace ui {

GraphicsImage WithTextDrawn(const GraphicsImage& image) {
  GraphicsImage drawn = image;
  for (int row = 0; row < kGraphicsTextRows; ++row) {
    for (int column = 0; column < kGraphicsTextColumns; ++column) {
      const GraphicsText& text = image.text[row][column];
      if (text.character == '\0') continue;
      const auto& glyph = kPcFont8x8[static_cast<unsigned char>(text.character)];
      for (int dy = 0; dy < kGraphicsCell; ++dy) {
        for (int dx = 0; dx < kGraphicsCell; ++dx) {
          // Printing blanked the cell; a pixel lit since was drawn over the glyph.
          uint8_t& pixel = drawn.pixels[row * kGraphicsCell + dy][column * kGraphicsCell + dx];
          if (pixel == 0 && (glyph[dy] >> (7 - dx)) & 1) pixel = text.colour;
        }
      }
    }
  }
  return drawn;
}

}  // namespace ui
