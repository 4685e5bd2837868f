#pragma once
// A small picture of an ADSR envelope in half-block cells (code page 437): the area under the
// curve filled, two levels per text row.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The sketch's cells besides blanks.
constexpr char kSketchLowerHalf = '\xDC', kSketchFullBlock = '\xDB';

// `rows` strings of `width` characters each, the top row first; attack, decay, sustain and
// release are 0 to 15 as the instrument stores them.
std::vector<std::string> SketchEnvelope(int attack, int decay, int sustain, int release, int width,
                                        int rows);
