#pragma once
// Start-up and the main menu.
#include "ui/kit.h"

// Everything from saving the start-up screen to hiding the cursor, with `terminal` as the display,
// `pacing_delay` for the MIDI driver and `channel` (1 to 16) for Audition. The MIDI interface must
// already be installed.
void StartUp(ui::Terminal& terminal, int pacing_delay, int channel = 1);
// Runs the main menu until the user leaves it with Esc and declines to quit.
void MainMenu();
// The quit screen: returns when the user declines, ends the program otherwise.
void QuitPrompt();
// The whole screen as it was found at start-up, handed over once when the program ends.
std::unique_ptr<ui::SavedScreen> TakeStartupScreen();
