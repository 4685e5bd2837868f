#include "screens/library/fitted_text.h"

#include "screens/library/browser_glyphs.h"

std::string Fitted(std::string text, size_t width) {
  if (text.size() > width) {
    text.resize(width);
    if (width > 0) text.back() = Glyphs().cut;
  }
  text.resize(width, ' ');
  return text;
}
