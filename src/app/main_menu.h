#pragma once
// The main menu: ten entries, each one screen of the program.

// Runs the main menu until the user leaves it with Esc and declines to quit.
void MainMenu();
