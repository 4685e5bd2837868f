#include "ui/terminal/sixel_presenter.h"

#include <cstdio>
#include <string>

#include "ui/graphics_cells.h"
#include "ui/terminal/sixel_encoding.h"

namespace ui {

namespace {

constexpr int kMaximumImageWidth = 2400, kMaximumImageHeight = 1500;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The pixels as one sixel image over the whole 80 x 25 cells, the texts as characters on it.
class SixelPresenter : public GraphicsPresenter {
 public:
  SixelPresenter(TextCanvas& canvas, int cell_width, int cell_height)
      : canvas_(canvas), cell_width_(cell_width), cell_height_(cell_height) {}
  void Show(const GraphicsImage& image) override {
    canvas_.HoldText();
    canvas_.ClearDisplay();
    canvas_.Flush();
    // The pixels of the first 24 text rows (the 25th holds none) over the first 24 terminal
    // rows: an image reaching the last row would make the terminal scroll after it.
    constexpr int kImageRows = kScreenRows - 1;
    int width = kScreenColumns * cell_width_, height = kImageRows * cell_height_;
    if (width > kMaximumImageWidth) width = kMaximumImageWidth;
    if (height > kMaximumImageHeight) height = kMaximumImageHeight;
    const int top = canvas_.OriginRow() + 1, left = canvas_.OriginColumn() + 1;
    char move[64];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", top, left);
    std::string out = move + EncodeSixel(image, width, height, kImageRows * kGraphicsCell);
    // ANSI colour numbers of the PC colours 0 to 7.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const GraphicsCells text = LayOutGraphicsText(image);
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        const GraphicsCell& cell = text[r][c];
        if (!cell.text) continue;
        std::snprintf(move, sizeof move, "\x1b[%d;%dH\x1b[0;%d;40m", r + top, c + left,
                      30 + kAnsi[cell.attribute & 7]);
        out += move;
        AppendUtf8(out, cell.glyph);
      }
    }
    out += "\x1b[0m";
    canvas_.WriteRaw(out);
  }
  void Hide() override { canvas_.ReleaseText(); }

 private:
  TextCanvas& canvas_;
  int cell_width_, cell_height_;
};

}  // namespace

std::unique_ptr<GraphicsPresenter> MakeSixelPresenter(TextCanvas& canvas, int cell_width,
                                                      int cell_height) {
  return std::make_unique<SixelPresenter>(canvas, cell_width, cell_height);
}

}  // namespace ui
