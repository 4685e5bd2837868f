#include "ui/terminal/sixel_presenter.h"

#include <cstdio>
#include <string>

#include "ui/screen_image.h"
#include "ui/terminal/picture_text.h"
#include "ui/terminal/sixel_encoding.h"

namespace ui {

namespace {

constexpr int kMaximumImageWidth = 4096, kMaximumImageHeight = 4096;
// The pixels of the first 24 text rows (the 25th holds none) over the first 24 terminal rows:
// an image reaching the last row would make the terminal scroll after it.
constexpr int kImageRows = kScreenRows - 1;

class SixelPresenter : public GraphicsPresenter {
 public:
  SixelPresenter(TextCanvas& canvas, CellSize cell, std::function<CellSize()> measure)
      : canvas_(canvas), cell_(cell), measure_(std::move(measure)) {}
  void Show(const GraphicsImage& image) override {
    if (measure_) {
      const CellSize now = measure_();
      if (now.Known() && SixelImageFits(now)) cell_ = now;
    }
    canvas_.HoldText();
    canvas_.ClearDisplay();
    canvas_.Flush();
    const int width = kScreenColumns * cell_.width, height = kImageRows * cell_.height;
    const int top = canvas_.OriginRow() + 1, left = canvas_.OriginColumn() + 1;
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", top, left);
    const GraphicsImage drawn = WithTextDrawn(image);
    canvas_.WriteRaw(move + EncodeSixel(drawn, width, height, kImageRows * kGraphicsCell));
  }
  void Hide() override { canvas_.ReleaseText(); }

 private:
  TextCanvas& canvas_;
  CellSize cell_;
  std::function<CellSize()> measure_;
};

}  // namespace

bool SixelImageFits(CellSize cell) {
  return cell.Known() && kScreenColumns * cell.width <= kMaximumImageWidth &&
         kImageRows * cell.height <= kMaximumImageHeight;
}

std::unique_ptr<GraphicsPresenter> MakeSixelPresenter(TextCanvas& canvas, CellSize cell,
                                                      std::function<CellSize()> measure) {
  return std::make_unique<SixelPresenter>(canvas, cell, std::move(measure));
}

}  // namespace ui
