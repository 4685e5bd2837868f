#pragma once
// The size in pixels of the terminal's character cell, as the terminal tells it: the pixel
// fields of its window size, or its answers to "CSI 16 t" (the cell) and "CSI 14 t" (the text
// area, shared out among the rows and columns).
#include <string>

namespace ui {

struct CellSize {
  int width = 0, height = 0;
  bool Known() const { return width > 0 && height > 0; }
  bool operator==(const CellSize&) const = default;
};

// From TIOCGWINSZ of the terminal `fd`; unknown when the terminal leaves the pixel fields at 0.
CellSize CellSizeFromWindowSize(int fd);
// From the terminal's replies: "CSI 6 ; height ; width t" first, else
// "CSI 4 ; height ; width t" divided by the rows and columns; unknown without either.
CellSize CellSizeFromReplies(const std::string& replies, int rows, int columns);

}  // namespace ui
