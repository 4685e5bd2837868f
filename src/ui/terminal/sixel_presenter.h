#pragma once
// The graphics screen as one sixel image over the first 24 rows of the 80 x 25 cells, its texts
// drawn into it in the PC's 8 x 8 font: an image of exactly 80 x 24 cells at the terminal's cell
// size, each 8 x 8 text cell of the graphics screen on 2 x 1 terminal cells.
#include <functional>
#include <memory>

#include "ui/graphics_presenter.h"
#include "ui/terminal/cell_size.h"
#include "ui/terminal/text_canvas.h"

namespace ui {

// The cell sizes a sixel image of 80 x 24 cells can be drawn at (terminals refuse larger ones).
bool SixelImageFits(CellSize cell);
// `cell`: the terminal's character cell in pixels; `measure`, when given, is asked again at each
// showing (a new font gives a new size), its unknown answers leaving the size as it was.
std::unique_ptr<GraphicsPresenter> MakeSixelPresenter(TextCanvas& canvas, CellSize cell,
                                                      std::function<CellSize()> measure = {});

}  // namespace ui
