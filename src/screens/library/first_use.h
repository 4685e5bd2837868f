#pragma once
// The browser's first screen, on a library without sounds: how to fill it from the shell, and
// Ctrl-R, which receives the instrument's 100 programs (the simulator's demo bank under
// --midi sim) into the library as a snapshot without leaving the browser.
#include <string>

#include "library/library.h"
#include "screens/library/browser_layout.h"

// Over the list and the sound pane, from the list's first line.
void DrawFirstUse(const BrowserLayout& layout);

// Ctrl-R: the line for the status line, what was received or why nothing was.
std::string ReceiveIntoLibrary(library::Library& library, const BrowserLayout& layout);
