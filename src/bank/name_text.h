#pragma once
// The one encoding of patch names: a name slot holds one byte a character, bytes 0x00 to 0x7F
// being ASCII and 0x80 to 0xFF the characters U+0080 to U+00FF (Latin-1), as the instrument's
// record and every bank format keep them. Text from a user, a .json file or a terminal is UTF-8;
// these turn one into the other.
#include <optional>
#include <string>
#include <string_view>

#include "bank/patch_bank.h"

// A name slot's bytes up to its first NUL.
std::string NameText(const PatchName& name);
// Up to 10 bytes of `text` in a name slot, the rest NUL.
PatchName NameSlotOf(std::string_view text);
// Name bytes as UTF-8 (each byte its own code point).
std::string NameBytesToUtf8(std::string_view bytes);
// UTF-8 as name bytes; none when `utf8` is not UTF-8 or holds a character above U+00FF.
std::optional<std::string> Utf8ToNameBytes(std::string_view utf8);
