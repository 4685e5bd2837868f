#pragma once
// The main menu's Save entry: the bank to a bank file.
void SaveBank();
