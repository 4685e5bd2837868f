#pragma once
// Between a packed record in the bank and the working copy of one patch.
#include <array>
#include <cstdint>

#include "bank/parameter_table.h"
#include "bank/patch_bank.h"

using ParameterSet = std::array<uint8_t, kParameterCount>;

// The 38 values a record holds (bits 4 to 7 of each byte are not read).
ParameterSet UnpackRecord(const PatchRecord& record);
// The record of 38 values; a value wider than its field keeps only the bits the field holds.
PatchRecord PackRecord(const ParameterSet& values);

// Overwrites all 38 ParameterValues from record n and the name edit text from name slot n.
// Only bits 0 to 3 of each record byte carry data; bits 4 to 7 are not read.
void UnpackPatch(int n);
// Overwrites record n from the 38 ParameterValues and name slot n from the name edit text.
// A value wider than its field keeps only the bits the field holds, so it never reaches a neighbour.
void PackPatch(int n);
// The value as 3 characters, right-aligned and blank-padded, and a NUL (text holds 4 bytes).
void ValueToText(int value, char* text);
// Leading white space, an optional sign, digits; no digits give 0; kept as one unsigned byte.
uint8_t TextToValue(const char* text);
// The same conversion as a signed 16-bit number, not cut to a byte; a number beyond the 16-bit
// range gives its limit (so no long text wraps round into a field's range).
int16_t TextToNumber(const char* text);
