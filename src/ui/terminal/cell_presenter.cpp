/*
 * Draws a graphics picture as text: the layout function turns the image into a grid of glyphs with
 * attributes, which the canvas receives cell by cell before a single flush. The two makers differ
 * only in the layout function they pass.
 */
#include "ui/terminal/cell_presenter.h"

#include "ui/graphics_cells.h"

namespace ui {

namespace {

class CellPresenter : public GraphicsPresenter {
 public:
  using LayOut = GraphicsCells (*)(const GraphicsImage&);
  CellPresenter(TextCanvas& canvas, LayOut lay_out) : canvas_(canvas), lay_out_(lay_out) {}
  void Show(const GraphicsImage& image) override {
    // Held until Hide, so that a Present meanwhile does not draw text over the picture.
    canvas_.HoldText();
    canvas_.ClearDisplay();
    const GraphicsCells cells = lay_out_(image);
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c)
        canvas_.DrawGlyph(r, c, cells[r][c].glyph, cells[r][c].attribute);
    canvas_.Flush();
  }
  void Hide() override { canvas_.ReleaseText(); }

 private:
  TextCanvas& canvas_;
  LayOut lay_out_;
};

}  // namespace

std::unique_ptr<GraphicsPresenter> MakeBraillePresenter(TextCanvas& canvas) {
  return std::make_unique<CellPresenter>(canvas, LayOutGraphicsCells);
}

std::unique_ptr<GraphicsPresenter> MakeHalfBlockPresenter(TextCanvas& canvas) {
  return std::make_unique<CellPresenter>(canvas, LayOutGraphicsBlocks);
}

}  // namespace ui
