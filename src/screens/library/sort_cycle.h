#pragma once
// The browser's order key (Ctrl-S): the search line's sort: term stepped through relevance (no
// term), name, most seen, newest and the highest cutoff, and the order as the status line
// names it. The key and a sort: typed by hand are one thing: the term on the line.
#include <string>
#include <string_view>

// The search line with its sort: term replaced by the next one of the cycle (a sort: outside
// the cycle, or a line that does not parse, goes back to relevance).
std::string NextSort(std::string_view line);
// "relevance", "name", "seen count, most first", "newest", "likeness", ...: how the line orders.
std::string SortShown(std::string_view line);
