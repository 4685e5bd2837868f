#pragma once
// The graphics screen on the user's terminal: as sixel graphics where the terminal says it can
// show them, otherwise as coloured braille patterns in the character cells.
#include <memory>
#include <string>

#include "ui/graphics_presenter.h"

namespace ui {

class CursesTerminal;

enum class GraphicsKind { kNone, kBraille, kSixel };

// TULVEX_GRAPHICS=sixel, braille or none decides; otherwise the terminal is asked once (its
// primary device attributes, with a short timeout) whether it shows sixel graphics.
GraphicsKind ChooseGraphicsKind(int& cell_width, int& cell_height);
std::unique_ptr<GraphicsPresenter> MakeCursesGraphics(CursesTerminal& terminal);

// Sixel data (from the DCS introducer to the string terminator) for the image's rows 0 to
// source_height - 1 scaled to width x height pixels.
std::string EncodeSixel(const GraphicsImage& image, int width, int height,
                        int source_height = kGraphicsHeight);
// True when a primary device attributes reply ("ESC [ ? ... c") lists parameter 4 (sixel).
bool ReplySaysSixel(const std::string& reply);

}  // namespace ui
