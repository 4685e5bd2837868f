#pragma once
// The graphics screen as one sixel image over the 80 x 25 cells, its texts as characters on it.
#include <memory>

#include "ui/graphics_presenter.h"
#include "ui/terminal/text_canvas.h"

namespace ui {

// cell_width and cell_height: the terminal's character cell in pixels.
std::unique_ptr<GraphicsPresenter> MakeSixelPresenter(TextCanvas& canvas, int cell_width,
                                                      int cell_height);

}  // namespace ui
