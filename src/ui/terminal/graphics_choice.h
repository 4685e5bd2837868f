#pragma once
// Which presenter shows the graphics screen on the user's terminal: sixel graphics where the
// terminal says it can show them and tells its cell size, otherwise braille patterns or half
// blocks in the cells.
#include <memory>

#include "ui/graphics_presenter.h"
#include "ui/terminal/cell_size.h"
#include "ui/terminal/text_canvas.h"

namespace ui {

enum class GraphicsKind { kNone, kBraille, kBlocks, kSixel };

// TULVEX_GRAPHICS=sixel, braille, blocks or none decides; the Linux console gets blocks (its
// fonts have no braille); otherwise the terminal on `terminal_fd` is asked once, with a short
// timeout, whether it shows sixel graphics (its primary device attributes) and, unless its
// window size has the pixel fields set, how large its cells are. Sixel needs both; braille is
// used where either is missing. `cell` is the cell size found (for sixel).
GraphicsKind ChooseGraphicsKind(TextCanvas& canvas, int terminal_fd, CellSize& cell);
// The presenter of the chosen kind; nullptr for none (the graph then says the display has no
// colour graphics).
std::unique_ptr<GraphicsPresenter> MakeTerminalGraphics(TextCanvas& canvas);

}  // namespace ui
