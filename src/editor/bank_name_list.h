#pragma once
// The 100 names of the bank in 5 columns of 20: patch n = 20 x column + row stands in window row
// row + 1 from window column 2 + 15 x column as "%2d)" and exactly 10 cells of its name.
// Drawn in the active window's current text attribute, over whatever is there.
void BankNameList();
