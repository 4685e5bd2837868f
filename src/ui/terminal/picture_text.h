#pragma once
// The graphics screen as the PC shows it: its printed texts drawn into the pixels in the 8 x 8
// font, each printed cell covering the pixels under it with the background, so that a picture
// made of pixels alone shows the words at their cells.
#include "ui/graphics_image.h"

namespace ui {

GraphicsImage WithTextDrawn(const GraphicsImage& image);

}  // namespace ui
