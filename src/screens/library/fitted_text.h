#pragma once
// A text in a column of the browser: blanks after a short one, a long one cut with the cut mark
// (browser_glyphs.h) in its last place, so that nothing is cut off unseen.
#include <string>

std::string Fitted(std::string text, size_t width);
