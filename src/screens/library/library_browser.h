#pragma once
// tulvex-library without a subcommand: the full-screen browser. Typing searches; the function
// and control keys hear, mark, tag, order by likeness, export and send the sounds.
#include "library/library.h"
#include "screens/library/sound_preview.h"

// Runs on the kit's terminal until the user quits (F10, or Esc on an empty search line and
// a yes). The MIDI interface must be installed and started. Enter and F9 hear the sound on the
// instrument when one is connected, else on `sound`'s model; Alt-P always on the model.
void RunLibraryBrowser(library::Library& library, const BrowserSound& sound = {});
