#pragma once
// The lists box (Alt-L): the searches and lists the user keeps, one a line. Up and Down choose;
// Enter opens the chosen one (list:NAME on the search line); + or Ins adds the marked sounds (or
// the one under the bar) to the chosen fixed list, n to a new one; s keeps the search line as a
// saved search; Esc closes the box.
#include <string>
#include <vector>

#include "library/library.h"

struct ListsAnswer {
  std::string open;      // the list to show; "" for none
  std::string notice;    // for the status line
  bool changed = false;  // the lists changed: what the search line shows may have too
};

ListsAnswer RunListsView(library::Library& library, const std::vector<library::SoundRow>& sounds,
                         int unlisted, const std::string& search_line);
