#pragma once
// Draws the library browser into its window: the search line, the list with the bar, the
// header of the sound under the bar, the status line. One call draws everything; the terminal
// sends on only the cells that changed.
#include <optional>
#include <string>

#include "library/library.h"
#include "screens/library/browser_layout.h"
#include "screens/library/browser_list.h"
#include "screens/library/search_line.h"

// Opens the window over the whole screen with its title and key line; gives its layout.
BrowserLayout OpenBrowserWindow();
// `notice` replaces the counts on the status line when not empty (a query's error comes first).
// The list's letters the search matched are highlighted, the search line's cursor placed.
void DrawBrowser(const BrowserLayout& layout, const BrowserList& list, const SearchLine& line,
                 const std::optional<library::SoundDetail>& detail, const std::string& notice);
// The list line of one sound: mark, favourite, short id, name, the name the search saw it as and
// its tags, then its sightings (or its distance, when the list orders by likeness).
std::string ListLine(const BrowserLayout& layout, const library::SoundRow& row, bool marked,
                     bool by_likeness = false);
