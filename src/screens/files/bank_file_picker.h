#pragma once
// Choosing a bank file from a list and showing its name: shared by the Save and Load screens.
#include <string>
#include <string_view>

// Runs the kit's file picker over "*.TVX" in its window at rows 10-20, columns 10-65 (single
// border, ui::kAttrFrameBorder and ui::kAttrText, bar ui::kAttrTitle, shadowed). Gives the
// picker's result (ui::kPick...); `path` holds the chosen file's full path, or stays empty.
int PickBankFile(std::string& path);

// PickBankFile with its failures handled the way Save and Load both handle them: false when the
// screen is to be left (Esc in the picker, or no memory after MessageCode 4), true to go on
// with `path`, which any other failure leaves empty (opening the file then fails).
bool ChooseBankFile(std::string& path);

// The name centred on `row` of the active window in ui::kAttrText; a name too long for the row
// keeps its end, where the file's own name is.
void ShowFileName(int row, std::string_view name);
