#include "screens/library/browser_glyphs.h"

namespace {

// Code page 437: a small square, a heart, a line, », the blocks and a single horizontal line.
constexpr BrowserGlyphs kPcGlyphs = {'\xFE', '\x03', '-', '\xB3', '\xAF', '\xDB', '\xDC', '\xC4'};
constexpr BrowserGlyphs kAsciiGlyphs = {'*', '+', '-', '|', '>', '#', '_', '-'};

bool ascii_glyphs = false;

}  // namespace

const BrowserGlyphs& Glyphs() { return ascii_glyphs ? kAsciiGlyphs : kPcGlyphs; }
void UseAsciiGlyphs(bool ascii) { ascii_glyphs = ascii; }
bool AsciiGlyphs() { return ascii_glyphs; }
