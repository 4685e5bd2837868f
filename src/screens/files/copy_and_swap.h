#pragma once
// The main menu's Move entry: copy and swap patches in the bank.
void CopyAndSwap();
