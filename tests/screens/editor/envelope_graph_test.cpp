// The envelope graph on the off-screen image, checked at its pixels and text cells, and how it
// reaches the terminal.
#include "screens/editor/envelope_graph.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor_fixture.h"
#include "ui/graphics_cells.h"
#include "ui/graphics_screen.h"

namespace {

constexpr int kBlack = 0, kCyan = 1, kMagenta = 2, kGrey = 3;

class EnvelopeGraphTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
    ui::PrintAt(4, 9, 64, "form text");
  }
  // VCF then VCA attack, decay, sustain, release.
  const ui::GraphicsImage& Draw(std::array<int, 8> values, int key = key::kEsc) {
    for (int i = 0; i < 8; ++i) ValueToText(values[i], EditFields.parameters[30 + i].data());
    terminal.Press(key);
    EXPECT_TRUE(Run(EnvelopeGraph));
    return ui::GraphicsScreen();
  }
  static int CountColour(const ui::GraphicsImage& image, int colour) {
    int count = 0;
    for (const auto& row : image.pixels)
      for (uint8_t p : row) count += p == colour;
    return count;
  }
  static std::string TextRow(const ui::GraphicsImage& image, int row, int column, int length) {
    std::string text;
    for (int j = column; j < column + length; ++j) text.push_back(image.TextAt(row, j).character);
    return text;
  }
};

TEST_F(EnvelopeGraphTest, AllZeroRunsAlongTheBaseLineInMagenta) {
  const ui::GraphicsImage& image = Draw({0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(image.palette, 1);
  for (int x = 32; x <= 232; ++x) EXPECT_EQ(image.Pixel(x, 144), kMagenta) << x;
  EXPECT_EQ(image.Pixel(31, 144), kBlack);
  EXPECT_EQ(image.Pixel(233, 144), kBlack);
  EXPECT_EQ(image.Pixel(100, 143), kBlack);
  EXPECT_EQ(image.Pixel(100, 145), kBlack);
  EXPECT_EQ(CountColour(image, kCyan), 0);
}

TEST_F(EnvelopeGraphTest, IdenticalEnvelopesShowOnlyTheMagentaLine) {
  const ui::GraphicsImage& image = Draw({9, 4, 11, 2, 9, 4, 11, 2});
  EXPECT_EQ(CountColour(image, kCyan), 0);
  EXPECT_EQ(image.Pixel(72, 144 - 72), kMagenta);
  EXPECT_EQ(image.Pixel(152, 144 - 88), kMagenta);
}

TEST_F(EnvelopeGraphTest, PointsStandWhereTheValuesSay) {
  // VCF: attack 15; VCA: sustain 15 with release 15.
  const ui::GraphicsImage& image = Draw({15, 0, 0, 0, 0, 0, 15, 15});
  EXPECT_EQ(image.Pixel(72, 24), kCyan);  // 16 pixels below the frame's top at y = 8
  EXPECT_EQ(image.Pixel(52, 84), kCyan);  // half way up from (32, 144)
  EXPECT_EQ(image.Pixel(72, 23), kBlack);
  for (int x = 152; x <= 192; ++x) EXPECT_EQ(image.Pixel(x, 24), kMagenta) << x;
  EXPECT_EQ(image.Pixel(212, 84), kMagenta);  // the drop from (192, 24) to (232, 144)
  EXPECT_EQ(image.Pixel(232, 144), kMagenta);
  EXPECT_EQ(image.Pixel(112, 144), kMagenta);  // VCA decay 0 covers the VCF line there
  EXPECT_EQ(image.Pixel(92, 84), kCyan);       // VCF from the attack down to decay 0
}

TEST_F(EnvelopeGraphTest, FrameInLightGrey) {
  const ui::GraphicsImage& image = Draw({0, 0, 0, 0, 0, 0, 0, 0});
  for (auto [x, y] : {std::pair{4, 8}, {316, 8}, {316, 182}, {4, 182}, {160, 8}, {160, 182},
                      {4, 100}, {316, 100}, {4, 20}, {4, 140}})
    EXPECT_EQ(image.Pixel(x, y), kGrey) << x << "," << y;
  EXPECT_EQ(image.Pixel(3, 8), kBlack);
  EXPECT_EQ(image.Pixel(317, 182), kBlack);
  EXPECT_EQ(image.Pixel(160, 9), kBlack);
  EXPECT_EQ(image.Pixel(160, 7), kBlack);
}

TEST_F(EnvelopeGraphTest, TextsStandAtTheirCells) {
  const ui::GraphicsImage& image = Draw({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(TextRow(image, 1, 1, 39), "  <*> VCF / VCA Envelope Generators <*>");
  EXPECT_EQ(image.TextAt(1, 3).colour, kCyan);
  EXPECT_EQ(TextRow(image, 3, 1, 3), " 15");
  EXPECT_EQ(TextRow(image, 10, 1, 3), "  8");
  EXPECT_EQ(TextRow(image, 17, 1, 3), "  1");
  EXPECT_EQ(TextRow(image, 18, 1, 3), "  0");
  EXPECT_EQ(image.TextAt(3, 2).colour, kGrey);
  EXPECT_EQ(TextRow(image, 20, 6, 25), " Att  Dec  Sus  Rel  End ");
  EXPECT_EQ(image.TextAt(20, 31).character, '\0');
  EXPECT_EQ(TextRow(image, 22, 15, 3), "VCF");
  EXPECT_EQ(image.TextAt(22, 15).colour, kCyan);
  EXPECT_EQ(TextRow(image, 22, 23, 3), "VCA");
  EXPECT_EQ(image.TextAt(22, 23).colour, kMagenta);
  EXPECT_EQ(TextRow(image, 24, 1, 31), "        [ Hit Any Key To Exit ]");
  EXPECT_EQ(image.TextAt(24, 9).colour, kGrey);
  EXPECT_EQ(image.TextAt(2, 1).character, '\0');
}

TEST_F(EnvelopeGraphTest, ShownUntilAKeyThenTheTextWindowIsClearedForTheForm) {
  for (int k : {key::kEsc, key::kEnter, key::ForCharacter('a'), key::kF1}) {
    size_t shown = terminal.graphics().shown().size();
    Draw({0, 0, 0, 0, 0, 0, 0, 0}, k);
    EXPECT_EQ(terminal.graphics().shown().size(), shown + 1);
    EXPECT_FALSE(terminal.graphics().showing());
    EXPECT_FALSE(ui::GraphicsModeActive());
    EXPECT_EQ(terminal.PendingKeys(), 0);  // the key is not passed on
    EXPECT_EQ(Text(ScreenRow(4), ScreenColumn(9), 9), "         ");
    EXPECT_EQ(Attribute(ScreenRow(4), ScreenColumn(9)), 31);
  }
}

TEST_F(EnvelopeGraphTest, DisplayWithoutColoursGetsTheMessageAndNothingIsDrawn) {
  terminal.SetColours(false);
  ValueToText(0, EditFields.parameters[30].data());
  terminal.Press(key::kEnter);
  ASSERT_TRUE(Run(EnvelopeGraph));
  EXPECT_TRUE(terminal.graphics().shown().empty());
  ASSERT_EQ(terminal.frames().size(), 1u);
  EXPECT_EQ(Text(terminal.frames()[0], ScreenRow(9) + 3, ScreenColumn(21) + 2, 36),
            "  You Do Not Have A Color Monitor!  ");
  EXPECT_EQ(Text(ScreenRow(4), ScreenColumn(9), 9), "form text");  // the text screen stays
}

TEST_F(EnvelopeGraphTest, TerminalCellsKeepWordsAtTheirPlacesAndLinesInColour) {
  Draw({15, 0, 0, 0, 0, 0, 15, 15});
  const ui::GraphicsCells cells = ui::LayOutGraphicsCells(ui::GraphicsScreen());
  auto text_at = [&](int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c)
      text.push_back(cells[row][c].text ? static_cast<char>(cells[row][c].glyph) : ' ');
    return text;
  };
  // Image text cell (r, j) is terminal row r - 1, columns 2j - 2 and 2j - 1; words are centred.
  EXPECT_EQ(text_at(21, 28, 6), " VCF  ");
  EXPECT_EQ(cells[21][29].attribute, 0x03);  // cyan
  EXPECT_EQ(cells[21][45].attribute, 0x05);  // "VCA" in magenta
  EXPECT_EQ(text_at(19, 10, 10), "   Att    ");  // " Att " over x = 40 to 79
  EXPECT_EQ(text_at(2, 2, 4), " 15 ");
  // The attack point (72, 24) is in terminal cell (3, 18), a braille pattern in cyan.
  EXPECT_FALSE(cells[3][18].text);
  EXPECT_GE(cells[3][18].glyph, U'\u2801');
  EXPECT_LE(cells[3][18].glyph, U'\u28FF');
  EXPECT_EQ(cells[3][18].attribute, 0x03);
  // The sustain level of the VCA at y = 24 from x = 152 to 192: cells 38 to 48 of row 3, magenta.
  EXPECT_EQ(cells[3][40].attribute, 0x05);
  // The frame's top edge (y = 8) is the top dot row of terminal row 1, in light grey.
  EXPECT_EQ(cells[1][60].glyph, U'\u2809');
  EXPECT_EQ(cells[1][60].attribute, 0x07);
  // Nothing in between.
  EXPECT_EQ(cells[10][70].glyph, U' ');
}

TEST_F(EnvelopeGraphTest, HalfBlocksForConsolesWithoutBraille) {
  Draw({15, 0, 0, 0, 0, 0, 15, 15});
  const ui::GraphicsCells cells = ui::LayOutGraphicsBlocks(ui::GraphicsScreen());
  // The attack point (72, 24) in terminal cell (3, 18), cyan, the steep lines filling both
  // halves.
  EXPECT_EQ(cells[3][18].glyph, U'\u2588');
  EXPECT_EQ(cells[3][18].attribute, 0x03);
  // The base line y = 144 is the upper square of row 18: magenta under the VCA's attack, cyan
  // under the VCF's decay to sustain 0 while the VCA rises to its sustain.
  EXPECT_EQ(cells[18][10].glyph, U'\u2580');
  EXPECT_EQ(cells[18][10].attribute, 0x05);
  EXPECT_EQ(cells[18][30].glyph, U'\u2580');
  EXPECT_EQ(cells[18][30].attribute, 0x03);
  // Two colours in one cell: the upper one in front, the lower one behind.
  ui::GraphicsImage two;
  two.palette = 1;
  two.pixels[1][1] = kCyan;
  two.pixels[6][2] = kMagenta;
  const ui::GraphicsCells both = ui::LayOutGraphicsBlocks(two);
  EXPECT_EQ(both[0][0].glyph, U'\u2580');
  EXPECT_EQ(both[0][0].attribute, 0x53);
  // The frame's left edge x = 4 fills column 1 from row 2 to row 21 in light grey.
  EXPECT_EQ(cells[10][1].glyph, U'\u2588');
  EXPECT_EQ(cells[10][1].attribute, 0x07);
  EXPECT_EQ(cells[10][0].glyph, U' ');
  // Texts stand where they stand in braille.
  EXPECT_TRUE(cells[21][29].text);
  EXPECT_EQ(cells[21][29].glyph, U'V');
}

}  // namespace
