#pragma once
// The 320 x 200 four-colour graphics screen, kept as an off-screen image: pixels, and the text
// printed in 8 x 8 cells (40 columns by 25 rows, counted from 1). A GraphicsPresenter of the
// terminal shows it in place of the text screen.
#include <array>
#include <cstdint>
#include <string_view>

namespace ui {

constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
constexpr int kGraphicsTextRows = 25;
constexpr int kGraphicsTextColumns = 40;
constexpr int kGraphicsCell = 8;
// The PC video mode of this screen.
constexpr int kVideoMode320x200x4 = 4;

struct GraphicsText {
  char character = '\0';  // NUL: nothing printed in this cell
  uint8_t colour = 0;
  bool operator==(const GraphicsText&) const = default;
};

struct GraphicsImage {
  std::array<std::array<uint8_t, kGraphicsWidth>, kGraphicsHeight> pixels{};  // [y][x], 0 to 3
  // [row - 1][column - 1]
  std::array<std::array<GraphicsText, kGraphicsTextColumns>, kGraphicsTextRows> text{};
  int palette = 0;
  uint8_t Pixel(int x, int y) const { return pixels[y][x]; }
  // Text cell at (row, column), counted from 1.
  const GraphicsText& TextAt(int row, int column) const { return text[row - 1][column - 1]; }
};

// True when the display accepts the mode (only mode 4, on a colour terminal with a graphics
// presenter); the image is then blank with the text position at (1, 1).
bool SetVideoMode(int mode);
// Back to the text screen, exactly as it was shown before the mode was set.
void RestoreVideoMode();
bool GraphicsModeActive();

void ClearGraphics();
// Palette 0: green, red, brown; palette 1: cyan, magenta, light grey (colour 0 is black).
void SelectPalette(int palette);
void SetGraphicsTextColour(int colour);
void SetGraphicsTextPosition(int row, int column);
// At the text position, moving it along (to the next row after column 40). A printed cell
// covers the pixels under it with the background.
void PrintGraphicsText(std::string_view text);
void SetDrawingColour(int colour);
void MovePen(int x, int y);
// From the pen to (x, y), both ends included; the pen stays at (x, y).
void DrawLineTo(int x, int y);

const GraphicsImage& GraphicsScreen();

// Shows the image, throws away keys typed before, and waits for one key, which it gives back.
// The help key is an ordinary key here: it does not open the text-mode help over the picture.
int WaitGraphicsKey();

}  // namespace ui
