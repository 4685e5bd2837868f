#pragma once
// The model of the PC text screen that the whole kit draws into: rows of cells, each a code page
// 437 character byte and a PC attribute byte, and the cursor. The standard screen is 25 rows of
// 80 cells; a program that takes the whole display (the library browser) has a larger one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

// The standard screen, and the least a display must show.
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

// A size in cells: rows, then columns.
struct ScreenSize {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  bool operator==(const ScreenSize&) const = default;
};

// The cells of a screen, read and written as cells[row][column]; a row is `columns()` cells.
class CellGrid {
 public:
  explicit CellGrid(ScreenSize size = {})
      : size_(size), cells_(static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.columns)) {}
  int rows() const { return size_.rows; }
  int columns() const { return size_.columns; }
  ScreenSize size() const { return size_; }
  Cell* operator[](int row) { return cells_.data() + static_cast<std::size_t>(row) * Stride(); }
  const Cell* operator[](int row) const { return cells_.data() + static_cast<std::size_t>(row) * Stride(); }
  void Fill(Cell cell) { cells_.assign(cells_.size(), cell); }
  bool operator==(const CellGrid&) const = default;

 private:
  std::size_t Stride() const { return static_cast<std::size_t>(size_.columns); }
  ScreenSize size_;
  std::vector<Cell> cells_;
};

// The shape the terminal gives the text cursor: a line under the cell, or the whole cell
// (forms show insert mode with the block).
enum class CursorShape : uint8_t { kUnderline, kBlock };

struct ScreenImage {
  ScreenImage() = default;
  explicit ScreenImage(ScreenSize size) : cells(size) {}
  int rows() const { return cells.rows(); }
  int columns() const { return cells.columns(); }
  ScreenSize size() const { return cells.size(); }

  CellGrid cells;
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = true;
  CursorShape cursor_shape = CursorShape::kUnderline;
  bool operator==(const ScreenImage&) const = default;
};

}  // namespace ui
