#pragma once
// The names of all 100 patches in 5 columns of 20, drawn into the active window.

// Rows 1 to 20 of the active window: patch 20 x j + r on row r + 1 at column 2 + 15 x j, as its
// number in "%2d)" and then exactly 10 name cells, in the window's current text attribute.
// Nothing is cleared first.
void BankNameList();
