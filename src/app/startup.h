#pragma once
// Start-up: the screen found, the help, the MIDI interface and the windows that stay.
#include "ui/kit.h"

// Everything from saving the start-up screen to hiding the cursor, with `terminal` as the display,
// `pacing_delay` for the MIDI driver and `channel` (1 to 16) for Audition. The MIDI interface must
// already be installed.
void StartUp(ui::Terminal& terminal, int pacing_delay, int channel = 1);
// The whole screen as it was found at start-up, handed over once when the program ends.
std::unique_ptr<ui::SavedScreen> TakeStartupScreen();
