#include "bank/field_conversion.h"

#include <array>
#include <cstdio>

#include "bank/parameter_table.h"
#include "bank/patch_bank.h"
#include "system/text_fields.h"

namespace {

// For each of the 128 stream bits: the parameter (index into the table) that owns it and the
// bit of that parameter's value it carries. Built once from the table's first bits and widths.
struct BitOwner {
  uint8_t parameter;
  uint8_t bit;
};

std::array<BitOwner, 128> MakeOwners() {
  std::array<BitOwner, 128> owners{};
  for (int k = 0; k < kParameterCount; ++k)
    for (int i = 0; i < ParameterTable[k].width; ++i)
      owners[ParameterTable[k].first_bit + i] = {static_cast<uint8_t>(k), static_cast<uint8_t>(i)};
  return owners;
}

const std::array<BitOwner, 128>& Owners() {
  static const auto owners = MakeOwners();
  return owners;
}

}  // namespace

// Stream bit p is bit p % 4 of record byte p / 4, and parameter k holds the stream's bits
// first_bit to first_bit + width - 1: the 128 bits are gathered once and each value cut out of
// them (a library search unpacks every sound of the library).
ParameterSet UnpackRecord(const PatchRecord& record) {
  uint64_t low = 0, high = 0;
  for (int i = 15; i >= 0; --i) {
    low = low << 4 | (record[i] & 0x0F);
    high = high << 4 | (record[i + 16] & 0x0F);
  }
  const unsigned __int128 stream = static_cast<unsigned __int128>(high) << 64 | low;
  ParameterSet values{};
  for (int k = 0; k < kParameterCount; ++k)
    values[k] = static_cast<uint8_t>((stream >> ParameterTable[k].first_bit) &
                                     ((1u << ParameterTable[k].width) - 1));
  return values;
}

PatchRecord PackRecord(const ParameterSet& values) {
  PatchRecord record{};
  const auto& owners = Owners();
  for (int i = 0; i < kRecordSize; ++i) {
    uint8_t byte = 0;
    for (int j = 0; j < 4; ++j) {
      const BitOwner& owner = owners[4 * i + j];
      if ((values[owner.parameter] >> owner.bit) & 1) byte |= 1 << j;
    }
    record[i] = byte;
  }
  return record;
}

// The mask limits the number to three digits, which with the NUL fill the 4 bytes.
void ValueToText(int value, char* text) { std::snprintf(text, 4, "%3d", value & 0xFF); }

int16_t TextToNumber(const char* text) {
  return static_cast<int16_t>(sys::ParseNumber(text, INT16_MIN, INT16_MAX));
}

// Cuts to the low byte instead of clamping: "300" gives 44 and "-1" gives 255.
uint8_t TextToValue(const char* text) { return static_cast<uint8_t>(TextToNumber(text)); }
