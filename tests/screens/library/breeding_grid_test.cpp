// The breeding view's grid at the sizes a terminal may have: 8 children in two rows of four on
// the standard 80 columns, 16 in four rows wider, the cells sharing the height left.
#include <gtest/gtest.h>

#include "screens/library/breeding_view.h"

namespace {

TEST(BreedingGridTest, ChildrenAndCellsBySize) {
  struct Case {
    int rows, columns;  // the window's inside
    BreedingGrid grid;
  } cases[] = {
      {23, 78, {8, 4, 2, 19, 10, 8}},    // 80 x 25
      {38, 118, {16, 4, 4, 29, 9, 7}},   // 120 x 40
      {23, 98, {16, 4, 4, 24, 5, 3}},    // wide and low: short cells
      {28, 98, {16, 4, 4, 24, 6, 4}},
      {60, 78, {8, 4, 2, 19, 10, 8}},    // tall: cells no higher than 10
  };
  for (const Case& c : cases) {
    BreedingGrid grid = LayOutBreedingGrid(c.rows, c.columns);
    EXPECT_EQ(grid.count, c.grid.count) << c.rows << " x " << c.columns;
    EXPECT_EQ(grid.across, c.grid.across);
    EXPECT_EQ(grid.down, c.grid.down) << c.rows << " x " << c.columns;
    EXPECT_EQ(grid.cell_width, c.grid.cell_width);
    EXPECT_EQ(grid.cell_height, c.grid.cell_height) << c.rows << " x " << c.columns;
    EXPECT_EQ(grid.sketch_rows, c.grid.sketch_rows);
    // Every row of cells lies between the header and the status line.
    EXPECT_LE(1 + grid.down * grid.cell_height, c.rows - 1) << c.rows << " x " << c.columns;
  }
}

}  // namespace
