#pragma once
// The graphics image as sixel data, and the device attributes reply that says a terminal shows it.
#include <string>

#include "ui/graphics_image.h"

namespace ui {

// Sixel data (from the DCS introducer to the string terminator) for the image's rows 0 to
// source_height - 1 scaled to width x height pixels: target pixel (x, y) shows source pixel
// (x * 320 / width, y * source_height / height), and nothing is drawn below the height.
std::string EncodeSixel(const GraphicsImage& image, int width, int height,
                        int source_height = kGraphicsHeight);
// True when a primary device attributes reply ("ESC [ ? ... c") lists parameter 4 (sixel).
bool ReplySaysSixel(const std::string& reply);

}  // namespace ui
