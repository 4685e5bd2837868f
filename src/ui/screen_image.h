#pragma once
// The model of the PC text screen that the whole kit draws into: 25 rows of 80 cells,
// each a code page 437 character byte and a PC attribute byte, and the cursor.
#include <array>
#include <cstdint>

namespace ui {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

// The shape the terminal gives the text cursor: a line under the cell, or the whole cell
// (forms show insert mode with the block).
enum class CursorShape : uint8_t { kUnderline, kBlock };

struct ScreenImage {
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells{};
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = true;
  CursorShape cursor_shape = CursorShape::kUnderline;
  bool operator==(const ScreenImage&) const = default;
};

}  // namespace ui
