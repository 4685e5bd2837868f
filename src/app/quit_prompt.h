#pragma once
// The quit screen and the end of the program.

// Returns when the user declines, ends the program otherwise.
void QuitPrompt();
