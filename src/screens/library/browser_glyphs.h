#pragma once
// The signs the library browser draws besides letters: the mark, the favourite's heart, the
// hidden sign, the list's separator, the mark at the end of a text cut short and the envelope
// sketch's blocks. The PC set's signs are missing from some fonts (xterm's 8x16 and 10x20 show
// blanks or boxes), so each sign also has an attribute of its own that shows where the glyph
// does not, and an ASCII set stands in for all of them (--ascii, or a locale without UTF-8).

struct BrowserGlyphs {
  char mark, favourite, hidden, separator, cut, full_block, lower_half, rule;
};

const BrowserGlyphs& Glyphs();
void UseAsciiGlyphs(bool ascii);
bool AsciiGlyphs();
