// The editor's working copy: a bank slot unpacked into it and packed back, values and name.
#include "screens/editor/working_patch.h"

#include <gtest/gtest.h>

#include "bank/field_conversion.h"
#include "bank/patch_bank.h"

namespace {

constexpr int kSlot = 42;

TEST(WorkingPatch, TheSlotMovesInAndOutWhole) {
  PatchBank = {};
  PatchRecord record{};
  for (int i = 0; i < kRecordSize; ++i) record[i] = static_cast<uint8_t>((i * 7 + 3) & 0x0F);
  PatchBank.records[kSlot] = record;
  UnpackPatch(kSlot);
  EXPECT_EQ(ParameterValues, UnpackRecord(record));
  PatchBank.records[kSlot] = {};
  PackPatch(kSlot);
  EXPECT_EQ(PatchBank.records[kSlot], record);
  // The name moves as all 11 bytes, whatever they hold.
  EditFields.name = {'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', '\0'};
  PackPatch(kSlot);
  EXPECT_EQ(PatchBank.names[kSlot], EditFields.name);
  PatchBank.names[kSlot] = {'\x01', ' ', '\0', 'x', '\xFF', 0, 0, 0, 0, 'q', '\x7F'};
  UnpackPatch(kSlot);
  EXPECT_EQ(EditFields.name, PatchBank.names[kSlot]);
  PatchBank = {};
  ParameterValues = {};
  EditFields = {};
}

}  // namespace
