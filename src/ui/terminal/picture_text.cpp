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
      for (int dy = 0; dy < kGraphicsCell; ++dy)
        for (int dx = 0; dx < kGraphicsCell; ++dx)
          drawn.pixels[row * kGraphicsCell + dy][column * kGraphicsCell + dx] =
              (glyph[dy] >> (7 - dx)) & 1 ? text.colour : 0;
    }
  }
  return drawn;
}

}  // namespace ui
