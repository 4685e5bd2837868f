#pragma once
// The main menu's Load entry: a bank file into the bank.
void LoadBank();
