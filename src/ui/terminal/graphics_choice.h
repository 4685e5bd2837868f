#pragma once
// Which presenter shows the graphics screen on the user's terminal: sixel graphics where the
// terminal says it can show them, otherwise braille patterns or half blocks in the cells.
#include <memory>

#include "ui/graphics_presenter.h"
#include "ui/terminal/text_canvas.h"

namespace ui {

enum class GraphicsKind { kNone, kBraille, kBlocks, kSixel };

// TULVEX_GRAPHICS=sixel, braille, blocks or none decides; the Linux console gets blocks (its
// fonts have no braille); otherwise the terminal is asked once (its primary device attributes,
// with a short timeout) whether it shows sixel graphics, and braille is used where it does not.
GraphicsKind ChooseGraphicsKind(TextCanvas& canvas, int& cell_width, int& cell_height);
// The presenter of the chosen kind; nullptr for none (the graph then says the display has no
// colour graphics).
std::unique_ptr<GraphicsPresenter> MakeTerminalGraphics(TextCanvas& canvas);

}  // namespace ui
