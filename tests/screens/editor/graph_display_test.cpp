// How the graph reaches a real terminal: the sixel question and the sixel image itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/terminal/cell_presenter.h"
#include "ui/terminal/sixel_encoding.h"
#include "ui/terminal/sixel_presenter.h"
#include "ui/graphics_image.h"

namespace {

TEST(GraphDisplay, DeviceAttributesReplyTellsSixel) {
  struct Case {
    const char* reply;
    bool sixel;
  };
  for (Case c : {Case{"\x1b[?62;4;6;22c", true}, Case{"\x1b[?4c", true}, Case{"\x1b[?63;1;4c", true},
                 Case{"\x1b[?1;2c", false}, Case{"\x1b[?62;14;44c", false}, Case{"", false},
                 Case{"\x1b[6;20;10t\x1b[?64;4c", true}, Case{"\x1b[?62;4", false}})
    EXPECT_EQ(ui::ReplySaysSixel(c.reply), c.sixel) << c.reply + 1;
}

// Decodes the subset of sixel the encoder writes: colour choices, repeats, "$" and "-".
std::vector<std::vector<int>> DecodeSixel(const std::string& data, int width, int height) {
  std::vector<std::vector<int>> pixels(height, std::vector<int>(width, -1));
  size_t i = data.find('q');
  EXPECT_NE(i, std::string::npos);
  ++i;
  int colour = 0, x = 0, band = 0;
  while (i < data.size()) {
    char ch = data[i];
    if (ch == '"') {  // raster attributes
      i = data.find_first_not_of("0123456789;", i + 1);
      continue;
    }
    if (ch == '#') {
      size_t after = data.find_first_not_of("0123456789", i + 1);
      if (data[after] == ';') {  // a colour definition
        i = data.find_first_not_of("0123456789;", after);
        continue;
      }
      colour = std::atoi(data.c_str() + i + 1);
      i = after;
      continue;
    }
    if (ch == '$') {
      x = 0;
      ++i;
      continue;
    }
    if (ch == '-') {
      x = 0;
      band += 6;
      ++i;
      continue;
    }
    if (ch == '\x1b') break;
    int repeat = 1;
    if (ch == '!') {
      repeat = std::atoi(data.c_str() + i + 1);
      i = data.find_first_not_of("0123456789", i + 1);
      ch = data[i];
    }
    int bits = ch - 63;
    for (int r = 0; r < repeat; ++r, ++x)
      for (int dy = 0; dy < 6; ++dy)
        if ((bits >> dy) & 1 && band + dy < height && x < width) pixels[band + dy][x] = colour;
    ++i;
  }
  return pixels;
}

TEST(GraphDisplay, SixelImageHoldsEveryPixelScaled) {
  ui::GraphicsImage image;
  image.palette = 1;
  for (int x = 0; x < ui::kGraphicsWidth; ++x) image.pixels[144][x] = 2;
  for (int y = 0; y < ui::kGraphicsHeight; ++y) image.pixels[y][4] = 3;
  image.pixels[24][72] = 1;
  const int width = 640, height = 400;
  std::string data = ui::EncodeSixel(image, width, height);
  EXPECT_EQ(data.substr(0, 2), "\x1bP");
  EXPECT_EQ(data.substr(data.size() - 2), "\x1b\\");
  EXPECT_NE(data.find("\"1;1;640;400"), std::string::npos);
  EXPECT_NE(data.find("#1;2;0;67;67"), std::string::npos);  // cyan in palette 1
  auto pixels = DecodeSixel(data, width, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      wrong += pixels[y][x] != image.pixels[y / 2][x / 2];
  EXPECT_EQ(wrong, 0);
}

// A canvas that keeps what the presenters send it.
class RecordingCanvas : public ui::TextCanvas {
 public:
  void HoldText() override { held = true; }
  void ReleaseText() override { held = false; }
  void ClearDisplay() override { ++clears; }
  void DrawGlyph(int row, int column, char32_t glyph, uint8_t) override {
    if (glyph != U' ') glyphs.push_back({row, column});
  }
  void Flush() override {}
  void WriteRaw(std::string_view bytes) override { raw += bytes; }
  int OriginRow() const override { return 3; }
  int OriginColumn() const override { return 10; }
  bool held = false;
  int clears = 0;
  std::vector<std::pair<int, int>> glyphs;
  std::string raw;
};

TEST(GraphDisplay, SixelPictureAndItsTextsStandWhereTheScreenIsCentred) {
  ui::GraphicsImage image;
  image.text[0][2] = {'A', 1};  // text row 1, column 3: terminal row 0, column 4 (green)
  RecordingCanvas canvas;
  auto presenter = ui::MakeSixelPresenter(canvas, 10, 20);
  presenter->Show(image);
  EXPECT_TRUE(canvas.held);
  EXPECT_EQ(canvas.clears, 1);
  EXPECT_EQ(canvas.raw.rfind("\x1b[4;11H\x1bP", 0), 0u) << canvas.raw.substr(0, 12);
  EXPECT_NE(canvas.raw.find("\x1b[4;15H\x1b[0;32;40mA"), std::string::npos);
  presenter->Hide();
  EXPECT_FALSE(canvas.held);
}

TEST(GraphDisplay, CellPresentersClearTheWholeDisplayThenDrawTheirCells) {
  ui::GraphicsImage image;
  image.pixels[0][0] = 3;
  for (auto make : {ui::MakeBraillePresenter, ui::MakeHalfBlockPresenter}) {
    RecordingCanvas canvas;
    make(canvas)->Show(image);
    EXPECT_TRUE(canvas.held);
    EXPECT_EQ(canvas.clears, 1);
    EXPECT_EQ(canvas.glyphs, (std::vector<std::pair<int, int>>{{0, 0}}));
  }
}

}  // namespace
