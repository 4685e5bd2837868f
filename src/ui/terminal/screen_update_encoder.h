#pragma once
// The bytes that take an ECMA-48 terminal (cursor addressing and steps, SGR colours) from the
// screen it shows to the screen wanted: only the cells that changed, each run of them reached by
// the shortest cursor move, colours set only where they differ from the pen in force. The pen
// stays as the last cell left it, so a key that changes one cell costs one colour change at most
// and its character.
#include <cstdint>
#include <string>

#include "ui/screen_image.h"

namespace ui {

// How many colours the display has: PC attributes become 16 colours, 8 colours with bold for the
// bright ones, or reverse, bold and dim without colours.
enum class ColourDepth { kNone, kEight, kSixteen };

class ScreenUpdateEncoder {
 public:
  explicit ScreenUpdateEncoder(ColourDepth depth) : depth_(depth) {}

  // Where the screen's (0, 0) stands on the display, and the display's size: what lies beyond it
  // is not written, and a cell written in its last column leaves the cursor's place to the
  // terminal.
  void SetPlace(int origin_row, int origin_column, ScreenSize display);
  // The display's contents, cursor and colours are no longer known (another writer drew on it):
  // the next update clears it and draws every cell.
  void Forget() { known_ = false; }
  // Appends the plain pen's reset when another pen is in force, and forgets the display.
  void Release(std::string& out);
  // Appends to `out` what changes the display into `wanted`, ending with the cursor at its
  // place when the cursor is visible.
  void Encode(const ScreenImage& wanted, std::string& out);

 private:
  struct Pen {
    int8_t foreground = -1, background = -1;  // SGR colour parameters; -1 the default
    bool bold = false, dim = false, blink = false, reverse = false;
    bool operator==(const Pen&) const = default;
  };
  Pen PenFor(uint8_t pc_attribute) const;
  void SetPen(const Pen& pen, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  // The bytes of the cells (row, from) to (row, to - 1) when they may be written again with the
  // pen in force to step over them; -1 when they may not.
  int RewriteCost(const ScreenImage& wanted, int row, int from, int to) const;
  void WriteCell(const Cell& cell, int row, int column, std::string& out);

  ColourDepth depth_;
  int origin_row_ = 0, origin_column_ = 0;
  ScreenSize display_{};
  bool known_ = false;
  ScreenImage shown_{};
  Pen pen_{};
  bool pen_known_ = false;
  bool place_known_ = false;  // where the terminal's cursor is, in screen rows and columns
  int row_ = 0, column_ = 0;
};

}  // namespace ui
