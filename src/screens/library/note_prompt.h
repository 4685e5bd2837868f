#pragma once
// Alt-N: the author and the comment of the marked sounds (or the one under the bar), asked one
// after the other. A line left empty keeps what each sound has; a lone "-" takes it away.
#include <optional>
#include <string>
#include <vector>

#include "library/library.h"

// `current`: the note of the sound under the bar, shown when it is the only one. Gives the line
// for the status line ("" for none).
std::string EditNote(library::Library& library, const std::vector<library::SoundRow>& sounds,
                     int unlisted, const library::SoundNote& current);

// What one answer changes: none for an empty line (kept), "" for a lone "-" (taken away), else
// the text.
std::optional<std::string> NoteChange(const std::string& answer);
