#pragma once
// The main menu's Print entry: filled charts for a range of patches.
void PrintPatches();
