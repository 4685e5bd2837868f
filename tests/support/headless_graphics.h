#pragma once
// The test double of the graphics display: keeps every image shown, and whether the text
// screen was given back.
#include <vector>

#include "ui/graphics_presenter.h"

namespace ui {

class HeadlessGraphics : public GraphicsPresenter {
 public:
  void Show(const GraphicsImage& image) override {
    shown_.push_back(image);
    showing_ = true;
  }
  void Hide() override { showing_ = false; }
  const std::vector<GraphicsImage>& shown() const { return shown_; }
  bool showing() const { return showing_; }

 private:
  std::vector<GraphicsImage> shown_;
  bool showing_ = false;
};

}  // namespace ui
