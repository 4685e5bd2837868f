// Packing and unpacking a patch record, the value texts and the form's key reader.
#include "bank/field_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "screens/editor/form_key_reader.h"
#include "bank/parameter_table.h"
#include "bank/patch_bank.h"
#include "support/headless_fixture.h"

namespace {

// Checks the record format in both directions by working through shared globals: values go in
// through ParameterValues and come out as PatchBank.records[kSlot], and the reverse for unpacking.
// PackValues and UnpackRecord wrap those global steps so a test can treat them as plain functions,
// while the name travels beside them between EditFields.name and PatchBank.names. Fixed examples,
// a hand-written bit map, arithmetic formulas and random round trips then check the same layout
// independently. The last tests cover number texts, name cells and the key reader.
constexpr int kSlot = 42;

// Parameters are numbered from 1 but the table is indexed from 0. A width of 7 gives (1 << 7) - 1
// = 127, the bits such a value may use.
uint8_t Mask(int parameter) { return static_cast<uint8_t>((1 << ParameterTable[parameter - 1].width) - 1); }

// Overwrites ParameterValues and the slot's record, and PackPatch also stores the current
// EditFields.name in the slot. The record is returned as a copy, so a later call does not change
// it.
PatchRecord PackValues(const std::array<uint8_t, kParameterCount>& values) {
  ParameterValues = values;
  PackPatch(kSlot);
  return PatchBank.records[kSlot];
}

// Leaves the unpacked values in ParameterValues as well as returning a copy. EditFields.name is
// replaced by the slot's name too.
std::array<uint8_t, kParameterCount> UnpackRecord(const PatchRecord& record) {
  PatchBank.records[kSlot] = record;
  UnpackPatch(kSlot);
  return ParameterValues;
}

class FieldConversionTest : public ::testing::Test {
 protected:
  // Only the bank is cleared. ParameterValues and EditFields keep what an earlier test left, so a
  // test must set them before relying on them.
  void SetUp() override { PatchBank = {}; }
  void TearDown() override { PatchBank = {}; }
  // A fixed seed, in a fixture object built anew for each test, gives a test the same data
  // whatever ran before it.
  std::mt19937 random{20261220};
  // The default mask yields bytes 0 to 15, the only form packing can reproduce; 0xF0 lets the
  // upper four bits be random too.
  PatchRecord RandomRecord(int high_nibble_mask = 0) {
    PatchRecord record{};
    for (uint8_t& byte : record) byte = static_cast<uint8_t>(random() & (0x0F | high_nibble_mask));
    return record;
  }
  std::array<uint8_t, kParameterCount> RandomValues() {
    std::array<uint8_t, kParameterCount> values{};
    // The + 1 makes the maximum itself reachable. A value beyond it would be cut by packing and
    // fail the round trip.
    for (int p = 1; p <= kParameterCount; ++p)
      values[p - 1] = static_cast<uint8_t>(random() % (ParameterTable[p - 1].maximum + 1));
    return values;
  }
};

// The worked examples: the values set (all others 0) and the record bytes that are not 0.
TEST_F(FieldConversionTest, WorkedExamplesPackAndUnpack) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> values;  // parameter, value
    std::vector<std::pair<int, int>> bytes;   // record byte, contents
  };
  // Glide 9 is binary 1001: its bits 0 to 2 (1, 0, 0) fill bits 1 to 3 of byte 25, giving 2, and
  // its bit 3 goes to bit 0 of byte 26, giving 1.
  const std::vector<Case> cases = {
      {"nothing set", {}, {}},
      {"OSC A pulse width 127", {{17, 127}}, {{0, 15}, {1, 7}}},
      {"unison on", {{5, 1}}, {{31, 8}}},
      {"filter release 15", {{34, 15}}, {{17, 14}, {18, 1}}},
      {"OSC B fine tune 127", {{19, 127}}, {{9, 8}, {10, 15}, {11, 3}}},
      {"glide 9", {{25, 9}}, {{25, 2}, {26, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<uint8_t, kParameterCount> values{};
    for (auto [p, v] : c.values) values[p - 1] = static_cast<uint8_t>(v);
    PatchRecord expected{};
    for (auto [i, b] : c.bytes) expected[i] = static_cast<uint8_t>(b);
    EXPECT_EQ(PackValues(values), expected);
    EXPECT_EQ(UnpackRecord(expected), values);
  }
  // 32 bytes of 15 are every parameter at the top of its range, and back.
  std::array<uint8_t, kParameterCount> maxima{};
  for (int p = 1; p <= kParameterCount; ++p) maxima[p - 1] = static_cast<uint8_t>(ParameterTable[p - 1].maximum);
  PatchRecord full;
  full.fill(15);
  EXPECT_EQ(UnpackRecord(full), maxima);
  EXPECT_EQ(PackValues(maxima), full);
}

// The owner of every bit of the record, byte by byte, bits 0 to 3: parameter.bit of its value.
TEST_F(FieldConversionTest, EveryValueBitLandsWhereTheByteMapPutsIt) {
  const char* kByteMap[kRecordSize] = {
      "17.0 17.1 17.2 17.3", "17.4 17.5 17.6 1.0",  "1.1 1.2 1.3 6.0",     "6.1 6.2 6.3 2.0",
      "2.1 2.2 2.3 2.4",     "2.5 2.6 8.0 8.1",     "8.2 8.3 8.4 18.0",    "18.1 18.2 18.3 18.4",
      "18.5 12.0 12.1 12.2", "12.3 12.4 12.5 19.0", "19.1 19.2 19.3 19.4", "19.5 19.6 24.0 24.1",
      "24.2 24.3 24.4 24.5", "26.0 26.1 26.2 26.3", "26.4 26.5 26.6 27.0", "27.1 27.2 27.3 27.4",
      "27.5 28.0 28.1 28.2", "28.3 34.0 34.1 34.2", "34.3 33.0 33.1 33.2", "33.3 32.0 32.1 32.2",
      "32.3 31.0 31.1 31.2", "31.3 38.0 38.1 38.2", "38.3 37.0 37.1 37.2", "37.3 36.0 36.1 36.2",
      "36.3 35.0 35.1 35.2", "35.3 25.0 25.1 25.2", "25.3 23.0 23.1 23.2", "23.3 23.4 23.5 23.6",
      "16.0 22.0 29.0 30.0", "7.0 9.0 10.0 11.0",   "14.0 15.0 13.0 20.0", "21.0 3.0 4.0 5.0",
  };
  int owned = 0;
  for (int i = 0; i < kRecordSize; ++i) {
    int p[4], b[4];
    // Anything but eight numbers stops the test here, before unset entries of p and b could be
    // used as an index or a shift.
    ASSERT_EQ(std::sscanf(kByteMap[i], "%d.%d %d.%d %d.%d %d.%d", &p[0], &b[0], &p[1], &b[1], &p[2],
                          &b[2], &p[3], &b[3]),
              8);
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE("byte " + std::to_string(i) + " bit " + std::to_string(j));
      std::array<uint8_t, kParameterCount> values{};
      // One value bit is set at a time and whole records are compared, so a stray bit anywhere
      // fails. For byte 1, bit 3, the map says 1.0: parameter 1 = 1 must give byte 1 = 8.
      values[p[j] - 1] = static_cast<uint8_t>(1 << b[j]);
      PatchRecord expected{};
      expected[i] = static_cast<uint8_t>(1 << j);
      EXPECT_EQ(PackValues(values), expected);
      EXPECT_EQ(UnpackRecord(expected), values);
      ++owned;
    }
  }
  // The loop above counts 32 * 4 = 128 places; the widths must add up to the same number, or the
  // table has value bits the map does not mention.
  int widths = 0;
  for (const Parameter& parameter : ParameterTable) widths += parameter.width;
  EXPECT_EQ(owned, widths);  // 128 bits, every one owned by exactly one parameter bit
}

// The formulas a reader of a dump would use, against random records.
TEST_F(FieldConversionTest, UnpackAgreesWithTheByteFormulas) {
  for (int round = 0; round < 200; ++round) {
    // Upper bits are zero here, so the formulas can use whole bytes such as r[0] and r[4] without
    // masking them.
    PatchRecord r = RandomRecord();
    auto v = UnpackRecord(r);
    EXPECT_EQ(v[17 - 1], r[0] + (r[1] & 7) * 16);
    EXPECT_EQ(v[1 - 1], (r[1] >> 3 & 1) + (r[2] & 7) * 2);
    // Parameter 2 spans three bytes: one bit from byte 3, four from byte 4, two from byte 5. With
    // all of them set that is 1 + 30 + 96 = 127.
    EXPECT_EQ(v[2 - 1], (r[3] >> 3 & 1) + r[4] * 2 + (r[5] & 3) * 32);
    EXPECT_EQ(v[8 - 1], (r[5] >> 2 & 3) + (r[6] & 7) * 4);
    EXPECT_EQ(v[23 - 1], (r[26] >> 1 & 7) + r[27] * 8);
    EXPECT_EQ(v[34 - 1], (r[17] >> 1 & 7) + (r[18] & 1) * 8);
    EXPECT_EQ(v[5 - 1], r[31] >> 3 & 1);
  }
}

TEST_F(FieldConversionTest, RoundTripsOfValuesRecordsAndNames) {
  for (int round = 0; round < 500; ++round) {
    auto values = RandomValues();
    PackValues(values);
    EXPECT_EQ(UnpackRecord(PatchBank.records[kSlot]), values);
    PatchRecord record = RandomRecord();
    UnpackRecord(record);
    // The previous call left its result in ParameterValues, so this packs exactly what was
    // unpacked. Starting from a record also shows that no record bit is dropped, which starting
    // from values cannot.
    EXPECT_EQ(PackValues(ParameterValues), record);
  }
  // The name moves as all 11 bytes, whatever they hold.
  EditFields.name = {'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', '\0'};
  PackPatch(kSlot);
  EXPECT_EQ(PatchBank.names[kSlot], EditFields.name);
  // Bytes follow the NUL at index 2, so a copy that stopped there as for a C string would fail the
  // comparison.
  PatchBank.names[kSlot] = {'\x01', ' ', '\0', 'x', '\xFF', 0, 0, 0, 0, 'q', '\x7F'};
  UnpackPatch(kSlot);
  EXPECT_EQ(EditFields.name, PatchBank.names[kSlot]);
}

// Unpacking reads only bits 0 to 3 of a byte; packing keeps only the bits a field's width holds.
TEST_F(FieldConversionTest, StrayBitsNeverReachANeighbour) {
  for (int round = 0; round < 200; ++round) {
    PatchRecord dirty = RandomRecord(0xF0);
    PatchRecord clean = dirty;
    for (uint8_t& byte : clean) byte &= 0x0F;
    EXPECT_EQ(UnpackRecord(dirty), UnpackRecord(clean));
  }
  for (int p = 1; p <= kParameterCount; ++p) {
    SCOPED_TRACE("parameter " + std::to_string(p));
    auto values = RandomValues();
    // Mask(p) + 1 is the first bit above the field, so the value is certain to be too wide: for a
    // width of 4 it always contains 16.
    uint8_t wide = static_cast<uint8_t>((random() | (Mask(p) + 1u)) & 0xFF);
    values[p - 1] = wide;
    PatchRecord packed = PackValues(values);
    // Packing the trimmed value among the same neighbours must give the same record, which shows
    // the excess bits were dropped and not carried into the next field.
    values[p - 1] = wide & Mask(p);
    EXPECT_EQ(packed, PackValues(values));
    for (uint8_t byte : packed) EXPECT_EQ(byte & 0xF0, 0);
  }
}

TEST(ValueTexts, BothWays) {
  const std::vector<std::pair<int, std::string>> to_text = {
      {0, "  0"}, {7, "  7"}, {15, " 15"}, {63, " 63"}, {127, "127"}, {255, "255"}};
  for (const auto& [value, text] : to_text) {
    // The x filling exposes a cell or closing NUL that ValueToText fails to write, since all four
    // bytes are compared.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    ValueToText(value, buffer);
    EXPECT_EQ(std::string(buffer, 4), text + '\0') << value;
  }
  // TextToValue keeps only the low eight bits: 300 - 256 = 44, and -1 becomes 255. Text with no
  // number at its start, such as "x12" or "- 3", gives 0. TextToNumber, checked below, returns the
  // number unreduced.
  const std::vector<std::pair<std::string, int>> to_value = {
      {"  7", 7}, {"7  ", 7}, {" 7 ", 7}, {"   ", 0}, {"", 0},     {"\t 9", 9}, {"+12", 12},
      {"12x", 12}, {"x12", 0}, {"- 3", 0}, {"-1", 255}, {"300", 44}, {"127", 127}};
  for (const auto& [text, value] : to_value) EXPECT_EQ(TextToValue(text.c_str()), value) << text;
  EXPECT_EQ(TextToNumber("-1"), -1);
  EXPECT_EQ(TextToNumber(" 300"), 300);
}

TEST(PatchBankNames, EmptyBankAndTenCells) {
  struct Case {
    PatchName name;
    bool empty;
    std::string cells;
  };
  // A NUL ends the name: the X and "hid" behind one neither make the bank count as filled nor
  // appear in the cells, which are blank-padded to ten. The eleven blanks with no NUL still give
  // ten cells.
  const std::vector<Case> cases = {
      {{}, true, "          "},
      {{' ', '\t', '\r', '\n', '\v', '\f', 0, 'X'}, true, " \t\r\n\v\f    "},
      {{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, true, "          "},
      {{' ', 'a'}, false, " a        "},
      {{'B', 'R', 'A', 'S', 'S', ' ', 'L', 'E', 'A', 'D', 0}, false, "BRASS LEAD"},
      {{'A', 0, 'h', 'i', 'd'}, false, "A         "},
  };
  for (const Case& c : cases) {
    PatchBank = {};
    PatchBank.names[0] = c.name;
    // Patch 1 always has a name, yet the bank is expected to be empty in some cases: BankIsEmpty
    // must go by patch 0 and not by this one.
    PatchBank.names[1] = {'F', 'u', 'l', 'l'};
    EXPECT_EQ(BankIsEmpty(), c.empty) << c.cells;
    EXPECT_EQ(std::string(NameCells(c.name).data()), c.cells);
  }
  // This test has no fixture to clear the global bank, so it does so itself for the tests that
  // follow.
  PatchBank = {};
}

using FormKeyReaderTest = HeadlessTest;

TEST_F(FormKeyReaderTest, FunctionKeysEndTheFormOthersDoNot) {
  const std::vector<std::pair<int, int>> cases = {
      {key::kF2, 1},    {key::kF5, 1},   {key::kF9, 1},   {key::kF10, 1},
      {key::kF1, 0},    {key::kEnter, 0}, {key::kUp, 0},  {key::kDown, 0},
      {key::kLeft, 0},  {key::kRight, 0}, {key::kEsc, 0}, {key::kF3, 0},
      {key::ForCharacter('a'), 0}, {key::ForCharacter('7'), 0}, {key::kF10, 1}, {key::kTab, 0},
  };
  // All keys are queued before the first read, so the loop below must take them one per call and
  // in the same order.
  for (auto [code, _] : cases) terminal.Press(code);
  for (auto [code, flag] : cases) {
    int end_flag = 1 - flag;  // the reader sets the flag both ways
    EXPECT_EQ(FormKeyReader(end_flag), code);
    EXPECT_EQ(end_flag, flag) << std::hex << code;
  }
}

}  // namespace
