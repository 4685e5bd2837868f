#pragma once
// The graphics screen on the user's terminal: as sixel graphics where the terminal says it can
// show them, otherwise as coloured braille patterns in the character cells.
#include <memory>
#include <string>

#include "ui/graphics_presenter.h"

namespace ui {

class CursesTerminal;

enum class GraphicsKind { kNone, kBraille, kBlocks, kSixel };

// TULVEX_GRAPHICS=sixel, braille, blocks or none decides; the Linux console gets blocks (its
// fonts have no braille); otherwise the terminal is asked once (its primary device attributes,
// with a short timeout) whether it shows sixel graphics, and braille is used where it does not.
GraphicsKind ChooseGraphicsKind(int& cell_width, int& cell_height);
std::unique_ptr<GraphicsPresenter> MakeCursesGraphics(CursesTerminal& terminal);

// Sixel data (from the DCS introducer to the string terminator) for the image's rows 0 to
// source_height - 1 scaled to width x height pixels.
std::string EncodeSixel(const GraphicsImage& image, int width, int height,
                        int source_height = kGraphicsHeight);
// True when a primary device attributes reply ("ESC [ ? ... c") lists parameter 4 (sixel).
bool ReplySaysSixel(const std::string& reply);

}  // namespace ui
