#pragma once
// What a graphics presenter needs of the terminal under it: holding the text screen back while a
// picture shows, drawing single cells, and writing bytes straight to the device.
#include <cstdint>
#include <string_view>

namespace ui {

class TextCanvas {
 public:
  virtual ~TextCanvas() = default;
  // While text is held, presents only remember the screen; releasing it clears the display and
  // draws the remembered screen again in full.
  virtual void HoldText() = 0;
  virtual void ReleaseText() = 0;
  // Erases the whole display (sent with the next Flush).
  virtual void ClearDisplay() = 0;
  // One character cell of the 25 x 80 screen in a PC attribute, bypassing the screen model.
  virtual void DrawGlyph(int row, int column, char32_t glyph, uint8_t pc_attribute) = 0;
  // Hides the cursor and sends what was drawn.
  virtual void Flush() = 0;
  // Bytes for the device itself (sixel data, cursor moves), sent at once.
  virtual void WriteRaw(std::string_view bytes) = 0;
  // Where the 25 x 80 screen's (0, 0) stands on the display (a larger display centres it).
  virtual int OriginRow() const = 0;
  virtual int OriginColumn() const = 0;
};

}  // namespace ui
