#pragma once
// Draws the library browser into its window: the search line, the list with the bar, the
// header of the sound under the bar, the status line. One call draws everything; the terminal
// sends on only the cells that changed.
#include <optional>
#include <string>

#include "library/library.h"
#include "screens/library/browser_layout.h"
#include "screens/library/browser_list.h"

// Opens the window over the whole screen with its title and key line; gives its layout.
BrowserLayout OpenBrowserWindow();
// `notice` replaces the counts on the status line when not empty (a query's error comes first).
void DrawBrowser(const BrowserLayout& layout, const BrowserList& list,
                 const std::optional<library::SoundDetail>& detail, const std::string& notice);
// The list line of one sound: mark, favourite, short id, name, tags, sightings.
std::string ListLine(const BrowserLayout& layout, const library::SoundRow& row, bool marked);
