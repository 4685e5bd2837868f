#pragma once
#include <array>
#include <cstdint>

namespace ui {

// The Unicode glyph of a code page 437 byte.
char32_t Cp437ToUnicode(uint8_t byte);
// The code page 437 byte (0x20 to 0xFF) of a typed character, or -1 when the set lacks it.
int UnicodeToCp437(char32_t code_point);

}  // namespace ui
