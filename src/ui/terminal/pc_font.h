#pragma once
// The PC's 8 x 8 screen font, the glyphs the graphics screen prints its texts in: one glyph per
// code page 437 byte, eight rows of eight pixels, the leftmost pixel in the highest bit. Made at
// build time from the VGA 8 x 8 console font of Debian's console-setup.
#include <array>
#include <cstdint>

namespace ui {

extern const std::array<std::array<uint8_t, 8>, 256> kPcFont8x8;

}  // namespace ui
