#pragma once
// The frame every menu screen is built in, and its common exit.
#include <memory>
#include <string_view>

#include "ui/kit.h"

// Saves the whole screen, allows Esc, opens the full-screen window (border type 2, border
// ui::kAttrFrameBorder, text ui::kAttrText), centres `title` on the top border and puts `key_line`
// on the bottom border from `key_line_column`, both in ui::kAttrTitle. Returns the saved screen.
std::unique_ptr<ui::SavedScreen> OpenScreenFrame(std::string_view title, int key_line_column,
                                                 std::string_view key_line);

// The common exit: with wait 1 "Hit Any Key To Continue..." at (22, 27) and a fresh key; then
// closes the screen's window, hides the cursor, disallows Esc and restores the saved screen.
void LeaveScreen(std::unique_ptr<ui::SavedScreen> saved, int wait);

// The start of every screen that needs patches: with an empty bank, MessageCode 6 and the exit
// without a wait (taking `saved`), and true; otherwise false and nothing happens.
bool LeaveWhenBankIsEmpty(std::unique_ptr<ui::SavedScreen>& saved);

// The number unchanged when it lies in 0 to 99; otherwise the error box
// "Incorrect Patch Number! Try Again..." at the cursor and 100.
int CheckPatchNumber(int number);

// The window-open callback of the menu, help and welcome windows: a shadow of ui::kAttrShadow.
void ShadowOnOpen();
