#include "library/sound_id.h"

#include "bank/field_conversion.h"
#include "library/sha256.h"

namespace library {

namespace {

constexpr uint64_t kTopBit = uint64_t{1} << 63;

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

PatchRecord HeldRecord(const PatchRecord& record) { return PackRecord(UnpackRecord(record)); }

SoundId SoundIdOf(const PatchRecord& record) {
  Sha256Digest digest = Sha256Of(HeldRecord(record));
  SoundId id = 0;
  for (int i = 0; i < 8; ++i) id = id << 8 | digest[static_cast<size_t>(i)];
  return id;
}

int64_t RowKeyOf(SoundId id) { return static_cast<int64_t>(id ^ kTopBit); }
SoundId SoundIdOfRowKey(int64_t key) { return static_cast<uint64_t>(key) ^ kTopBit; }

std::string SoundIdHex(SoundId id) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(kFullIdDigits, '0');
  for (int i = kFullIdDigits - 1; i >= 0; --i, id >>= 4) text[static_cast<size_t>(i)] = kDigits[id & 15];
  return text;
}

std::optional<RowKeyRange> PrefixRange(std::string_view prefix) {
  if (prefix.size() < static_cast<size_t>(kShortestPrefix) ||
      prefix.size() > static_cast<size_t>(kFullIdDigits))
    return std::nullopt;
  uint64_t value = 0;
  for (char ch : prefix) {
    int digit = HexValue(ch);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  int free_bits = 4 * (kFullIdDigits - static_cast<int>(prefix.size()));
  uint64_t low = free_bits == 64 ? 0 : value << free_bits;
  uint64_t high = low | (free_bits == 0 ? 0 : (free_bits == 64 ? ~uint64_t{0} : (uint64_t{1} << free_bits) - 1));
  return RowKeyRange{RowKeyOf(low), RowKeyOf(high)};
}

}  // namespace library
