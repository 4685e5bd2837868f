#pragma once
// A sound's identity: the first 64 bits of the SHA-256 of its 32 record bytes as the instrument
// holds them (HeldRecord: the bits no parameter uses cleared), written as 16
// hex digits; any unique prefix of at least 4 digits names it, as git names commits. In the
// database the id is the row key with its top bit flipped, so that the order of rows is the
// order of the hex text and a prefix is one range of keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bank/patch_bank.h"

namespace library {

using SoundId = uint64_t;

constexpr int kFullIdDigits = 16;
constexpr int kShortestPrefix = 4;
// The short id shown in lists, made longer where another sound shares its first digits.
constexpr int kShortIdDigits = 8;

// The record as the instrument holds it: its 38 values packed again, so that bits no parameter
// uses (bits 4 to 7 of each byte, and any between the fields) are 0. Two records that differ
// only there are one sound.
PatchRecord HeldRecord(const PatchRecord& record);
SoundId SoundIdOf(const PatchRecord& record);
int64_t RowKeyOf(SoundId id);
SoundId SoundIdOfRowKey(int64_t key);
// 16 lower-case hex digits.
std::string SoundIdHex(SoundId id);

struct RowKeyRange {
  int64_t low = 0, high = 0;  // both included
};
// The keys a prefix of 4 to 16 hex digits (any case) names; none for anything else.
std::optional<RowKeyRange> PrefixRange(std::string_view prefix);

}  // namespace library
