#pragma once
// The names of all 100 patches in 5 columns of 20 rows.

// Draws into window rows 1 to 20 of the active window, in its text attribute, clearing nothing:
// patch 20j + r at row r + 1, column 2 + 15j, as "%2d)" and its name in exactly 10 cells.
void BankNameList();
