#pragma once
// The compare view (Alt-C): two sounds side by side over the whole browser. Their 38 parameters
// in the sound pane's two columns, A's value, B's, and B - A where they differ (highlighted);
// both sounds' VCF and VCA envelopes, A's above B's; their distance. Enter hears A then B, a and
// b each, Esc goes back.
#include <functional>
#include <string>
#include <string_view>

#include "library/compare.h"
#include "library/library.h"

// Plays the sound as the browser hears it; true when it returned once the sound had ended (the
// instrument's audition waits for a key), false when it plays on (the software voice).
using HearSound = std::function<bool(const library::SoundRow&)>;

// Draws the view into the current window (its inside at least 23 x 78); `status` on the last
// line instead of the keys when not empty.
void DrawCompareView(const library::SoundRow& a, const library::SoundRow& b,
                     const library::SoundComparison& comparison, std::string_view status);

// Opens the view over the screen and runs it until Esc (or a new size of the display, which
// closes it for the browser to draw anew).
void RunCompareView(library::Library& library, const library::SoundRow& a, const library::SoundRow& b,
                    const HearSound& hear);
