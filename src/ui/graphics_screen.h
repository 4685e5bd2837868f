#pragma once
// The operations of the 320 x 200 four-colour graphics screen: they draw into a GraphicsImage,
// which a GraphicsPresenter of the terminal shows in place of the text screen.
#include <string_view>

#include "ui/graphics_image.h"

namespace ui {

// The PC video mode of this screen.
constexpr int kVideoMode320x200x4 = 4;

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
