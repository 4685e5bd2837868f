#pragma once
// The detail of the sound under the bar: its 38 parameters by group (the form's labels), its
// other names and sources, its tags and both envelopes as small graphs.
#include <optional>

#include "library/library.h"
#include "screens/library/browser_layout.h"

// Draws into the browser's window where `layout` says; nothing but blanks without a sound.
void DrawSoundPane(const BrowserLayout& layout, const std::optional<library::SoundDetail>& detail);
