#pragma once
// How a terminal shows the graphics screen in place of its text screen.
#include "ui/graphics_image.h"

namespace ui {

class GraphicsPresenter {
 public:
  virtual ~GraphicsPresenter() = default;
  // Shows the image over the whole display; text presents are held back meanwhile.
  virtual void Show(const GraphicsImage& image) = 0;
  // Gives the display back to the text screen, drawn again exactly as last presented.
  virtual void Hide() = 0;
};

}  // namespace ui
