#pragma once
// The graphics screen drawn in the terminal's character cells: braille patterns for terminals
// whose fonts have them, half blocks for consoles whose fonts do not.
#include <memory>

#include "ui/graphics_presenter.h"
#include "ui/terminal/text_canvas.h"

namespace ui {

std::unique_ptr<GraphicsPresenter> MakeBraillePresenter(TextCanvas& canvas);
std::unique_ptr<GraphicsPresenter> MakeHalfBlockPresenter(TextCanvas& canvas);

}  // namespace ui
