#pragma once
// tulvex-library without a subcommand: the full-screen browser. Typing searches; the function
// and control keys hear, mark, tag, order by likeness, export and send the sounds.
#include "library/library.h"

// Runs on the kit's terminal until the user quits (F10, or Esc on an empty search line and
// a yes). The MIDI interface must be installed and started.
void RunLibraryBrowser(library::Library& library);
