// How the graph reaches a real terminal: the sixel question and the sixel image itself.
#include <gtest/gtest.h>

#include <cstdio>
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
// `outside` counts the pixels drawn beyond width x height: those set, and where the image's
// second parameter is not 1 (zero bits in the background colour), those left out of a band too.
std::vector<std::vector<int>> DecodeSixel(const std::string& data, int width, int height,
                                          int* outside = nullptr) {
  std::vector<std::vector<int>> pixels(height, std::vector<int>(width, -1));
  size_t i = data.find('q');
  EXPECT_NE(i, std::string::npos);
  int p1 = 0, p2 = 0;
  const bool transparent = std::sscanf(data.c_str(), "\x1bP%d;%d", &p1, &p2) == 2 && p2 == 1;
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
        if ((bits >> dy) & 1) {
          if (band + dy < height && x < width) pixels[band + dy][x] = colour;
          else if (outside != nullptr) ++*outside;
        } else if (!transparent && band + dy >= height && outside != nullptr) {
          ++*outside;
        }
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

// The raster size the image declares.
std::pair<int, int> RasterSize(const std::string& data) {
  int width = 0, height = 0;
  size_t at = data.find('"');
  if (at != std::string::npos) std::sscanf(data.c_str() + at, "\"1;1;%d;%d", &width, &height);
  return {width, height};
}

// Cell sizes of common terminal fonts: xterm's default 6 x 13, 7 x 14, 8 x 16, 9 x 15, 10 x 20,
// and a large 12 x 24.
const std::vector<ui::CellSize> kCellSizes = {{6, 13}, {7, 14}, {8, 16}, {9, 15}, {10, 20}, {12, 24}};

TEST(GraphDisplay, SixelImageCoversExactlyEightyByTwentyFourCellsAtEveryCellSize) {
  ui::GraphicsImage image;
  for (auto& row : image.pixels) row.fill(3);
  for (ui::CellSize cell : kCellSizes) {
    SCOPED_TRACE(std::to_string(cell.width) + "x" + std::to_string(cell.height));
    RecordingCanvas canvas;
    ui::MakeSixelPresenter(canvas, cell)->Show(image);
    // At the screen's top left cell, which the canvas centres at row 4, column 11.
    ASSERT_EQ(canvas.raw.rfind("\x1b[4;11H\x1bP", 0), 0u) << canvas.raw.substr(0, 12);
    const int width = 80 * cell.width, height = 24 * cell.height;
    EXPECT_EQ(RasterSize(canvas.raw), std::make_pair(width, height));
    int outside = 0;
    auto pixels = DecodeSixel(canvas.raw, width, height, &outside);
    EXPECT_EQ(outside, 0);
    int unpainted = 0;
    for (const auto& row : pixels)
      for (int p : row) unpainted += p != 3;
    EXPECT_EQ(unpainted, 0);
  }
}

// The letter A of the VGA 8 x 8 font.
constexpr const char* kGlyphA[8] = {"..###...", ".##.##..", "##...##.", "#######.",
                                    "##...##.", "##...##.", "##...##.", "........"};

TEST(GraphDisplay, SixelPointsAndWordsStandAtTheirScaledPlaces) {
  // The graph's first point at (72, 24), its return to the base line at (232, 144), and the
  // axis label " Att " printed at text row 20, column 6, in light grey.
  ui::GraphicsImage image;
  image.palette = 1;
  image.pixels[24][72] = 1;
  image.pixels[144][232] = 2;
  const char* label = " Att ";
  for (int i = 0; i < 5; ++i) image.text[19][5 + i] = {label[i], 3};
  // A line drawn after the printing (as the frame is, after the value labels) stays over it.
  image.pixels[155][44] = 2;
  image.pixels[153][51] = 2;
  for (ui::CellSize cell : kCellSizes) {
    SCOPED_TRACE(std::to_string(cell.width) + "x" + std::to_string(cell.height));
    RecordingCanvas canvas;
    ui::MakeSixelPresenter(canvas, cell)->Show(image);
    EXPECT_TRUE(canvas.glyphs.empty());  // the words are in the picture, not in the cells
    const int width = 80 * cell.width, height = 24 * cell.height;
    auto pixels = DecodeSixel(canvas.raw, width, height);
    // A graphics pixel (x, y) begins at terminal pixel (x * cell width / 4, y * cell height / 8):
    // the point at x = 72 at the left edge of terminal column 18, where the label's last text
    // cell (x = 72 to 79) begins; y = 24 at the top of terminal row 3.
    EXPECT_EQ(pixels[3 * cell.height][18 * cell.width], 1);
    EXPECT_EQ(pixels[18 * cell.height][58 * cell.width], 2);
    EXPECT_EQ(pixels[3 * cell.height - 1][18 * cell.width], 0);
    EXPECT_EQ(pixels[3 * cell.height][18 * cell.width - 1], 0);
    // The A of " Att " fills text cell 7 of row 20: terminal columns 12 and 13 of row 19, each
    // of its pixels scaled over them; the blank before it covers columns 10 and 11 in black;
    // the two pixels drawn afterwards show over both.
    int wrong = 0;
    for (int y = 19 * cell.height; y < 20 * cell.height; ++y) {
      for (int x = 10 * cell.width; x < 14 * cell.width; ++x) {
        const int gx = x * 320 / width - 40, gy = y * 192 / height - 152;
        const bool lit = gx >= 8 && kGlyphA[gy][gx - 8] == '#';
        const bool drawn_over = (gx == 4 && gy == 3) || (gx == 11 && gy == 1);
        wrong += pixels[y][x] != (drawn_over ? 2 : lit ? 3 : 0);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GraphDisplay, SixelImageTakesTheCellSizeOfEachShowing) {
  ui::CellSize measured{8, 16};
  RecordingCanvas canvas;
  auto presenter = ui::MakeSixelPresenter(canvas, {10, 20}, [&] { return measured; });
  ui::GraphicsImage image;
  presenter->Show(image);
  EXPECT_EQ(RasterSize(canvas.raw), std::make_pair(640, 384));
  measured = {};  // the terminal no longer tells: the last size holds
  canvas.raw.clear();
  presenter->Show(image);
  EXPECT_EQ(RasterSize(canvas.raw), std::make_pair(640, 384));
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
