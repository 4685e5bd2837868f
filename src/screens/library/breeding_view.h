#pragma once
// Alt-B in the library browser: a grid of children bred from the marked sounds, each with its
// name and its two envelopes. Arrows move; Enter hears the child; Space keeps it as a parent of
// the next generation (Alt-P hears it on the software voice); x marks it "less like this"; g breeds the next generation; m changes the
// mutation amount; u goes back a generation; s saves the kept children (or the one under the
// cursor) into the library with their lineage, under a name the user may give; Esc leaves
// without saving anything.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/library.h"

// Plays a sound as the browser's Enter does (`on_model`: on the software voice whatever is
// connected, as Alt-P); the line for the status line.
using HearChild = std::function<std::string(const library::SoundRow&, bool on_model)>;
// Ends the software voice's sound, if one plays.
using StopSound = std::function<void()>;

struct BreedingSound {
  HearChild hear;
  StopSound stop;
};

struct BreedingGrid {
  int count;          // children in a generation: 16, or 8 on a standard 80-column screen
  int across, down;   // cells
  int cell_width, cell_height;
  int sketch_rows;    // the envelopes' height in each cell
};

// The grid in a window whose inside is `rows` x `columns`.
BreedingGrid LayOutBreedingGrid(int rows, int columns);

// Runs the view over the browser until s or Esc; gives the line for the browser's status line
// and, after a save, the saved sounds' ids in `saved` (the chosen ones, without their ancestors).
std::string RunBreedingView(library::Library& library, std::vector<library::SoundRow> parents,
                            const BreedingSound& sound, uint64_t seed, std::vector<library::SoundId>& saved);
