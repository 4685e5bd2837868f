#pragma once
// Between a packed record and its 38 values, and between a value and its text.
#include <array>
#include <cstdint>

#include "bank/parameter_table.h"
#include "bank/patch_bank.h"

// The 38 values a record holds (bits 4 to 7 of each byte are not read).
ParameterSet UnpackRecord(const PatchRecord& record);
// The record of 38 values; a value wider than its field keeps only the bits the field holds.
PatchRecord PackRecord(const ParameterSet& values);

// The value as 3 characters, right-aligned and blank-padded, and a NUL (text holds 4 bytes).
void ValueToText(int value, char* text);
// Leading white space, an optional sign, digits; no digits give 0; kept as one unsigned byte.
uint8_t TextToValue(const char* text);
// The same conversion as a signed 16-bit number, not cut to a byte; a number beyond the 16-bit
// range gives its limit (so no long text wraps round into a field's range).
int16_t TextToNumber(const char* text);
