#pragma once
// The graphics screen as the PC shows it: its printed texts drawn into the pixels in the 8 x 8
// font, so that a picture made of pixels alone shows the words at their cells. Printing has
// already blanked each printed cell's pixels; what was drawn there afterwards (a line through a
// word) stays over the glyph.
#include "ui/graphics_image.h"

namespace ui {

GraphicsImage WithTextDrawn(const GraphicsImage& image);

}  // namespace ui
