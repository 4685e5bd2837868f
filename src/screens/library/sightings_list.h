#pragma once
// Every sighting of the sound under the bar in a box over the browser (Ctrl-O): the name it had,
// the program, when it was seen and the whole path of its file (or archive and member, or the
// instrument's snapshot), for the sounds whose Names and From lines cannot hold them all.
#include "library/library.h"

void ShowSightings(const library::SoundDetail& detail);
// One sighting's line of the box: name, program, date, where (a path's control characters
// escaped, as sys::ShownText shows them).
std::string SightingLine(const library::Sighting& sighting);
