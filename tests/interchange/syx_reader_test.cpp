// The .syx reader against messages typed by hand from the message and byte tables, and the
// files it must refuse or warn about.
#include <gtest/gtest.h>

#include "bank/field_conversion.h"
#include "interchange/interchange_fixture.h"
#include "interchange/syx_format.h"

namespace {

using namespace interchange;
using namespace interchange_test;

// Program 5: oscillator A pulse width 127 (record bytes 0 = 0F, 1 = 07) and oscillator B fine
// tune 127 (bytes 9 = 08, 10 = 0F, 11 = 03). Program 42: unison on (byte 31 = 08), glide 9
// (bytes 25 = 02, 26 = 01), filter envelope release 15 (bytes 17 = 0E, 18 = 01).
const char* const kTwoPrograms = R"(
F0 01 02 05                       # program write, program 5
0F 07 00 00 00 00 00 00 00 08 0F 03 00 00 00 00   # record bytes 0-15
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00   # record bytes 16-31
F7
F0 01 02 2A                       # program 42
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
00 0E 01 00 00 00 00 00 00 02 01 00 00 00 00 08
F7
)";

// Builds a record from pairs of byte number and value, leaving the other bytes zero, so a
// comparison with it also proves that nothing else was set. Byte numbers must lie in 0 to 31; if
// one is given twice, the last value stands.
PatchRecord Record(std::initializer_list<std::pair<int, uint8_t>> bytes) {
  PatchRecord record{};
  for (auto [i, value] : bytes) record[i] = value;
  return record;
}

// Reads up to the first zero byte, so a name that was not filled in gives "".
std::string Name(const PatchBankData& bank, int n) { return std::string(bank.names[n].data()); }

TEST(SyxReader, HandTypedMessagesFillTheirPrograms) {
  PatchBankData bank{};
  ReadReport report = ReadSyx(FromHex(kTwoPrograms), bank);
  ASSERT_TRUE(report.ok()) << report.error;
  EXPECT_TRUE(report.warnings.empty());
  // The count together with the two bits below means that programs 5 and 42 are held and no
  // others.
  EXPECT_EQ(report.held.count(), 2u);
  EXPECT_TRUE(report.held[5] && report.held[42]);

  EXPECT_EQ(bank.records[5], Record({{0, 0x0F}, {1, 0x07}, {9, 0x08}, {10, 0x0F}, {11, 0x03}}));
  ParameterSet five = UnpackRecord(bank.records[5]);
  // The indexes are written as the one-based parameter number less one: 17 is oscillator A's pulse
  // width and 19 oscillator B's fine tune.
  EXPECT_EQ(five[17 - 1], 127);
  EXPECT_EQ(five[19 - 1], 127);
  ParameterSet forty_two = UnpackRecord(bank.records[42]);
  EXPECT_EQ(forty_two[5 - 1], 1);
  EXPECT_EQ(forty_two[25 - 1], 9);
  EXPECT_EQ(forty_two[34 - 1], 15);
  // Counting the parameters that are not zero shows that no bit strayed into a neighbour: just
  // unison, glide and filter release are set.
  int set = 0;
  for (uint8_t v : forty_two) set += v != 0;
  EXPECT_EQ(set, 3);

  // Ten characters with the number padded on the left, so 5 has three spaces before it and 42 has
  // two.
  EXPECT_EQ(Name(bank, 5), "Patch   5 ");
  EXPECT_EQ(Name(bank, 42), "Patch  42 ");
  EXPECT_EQ(Name(bank, 6), "");  // not in the file: as it was
  EXPECT_EQ(bank.records[6], PatchRecord{});
}

TEST(SyxReader, OneDumpReadsAsThatProgram) {
  Bytes one = FromHex(kTwoPrograms);
  // One message is 37 bytes: F0, three header bytes with the program number last, 32 record bytes
  // and F7. The cut falls exactly between the two programs.
  one.resize(37);
  PatchBankData bank{};
  ReadReport report = ReadSyx(one, bank);
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report.held.count(), 1u);
  EXPECT_TRUE(report.held[5]);
}

// One file and its expected outcome. When `error` is set the file is refused and `warning` is not
// compared; when it is "" the file must give exactly one warning.
struct BadCase {
  const char* what;
  std::string hex;
  const char* error;  // "" when the file is read
  const char* warning;
};

TEST(SyxReader, FilesItRefusesOrWarnsAbout) {
  // These two messages take 74 bytes, hence the offset 74 wherever something is appended. With the
  // 6-byte foreign message in front, the next one starts at 6 + 74 = 80 and the one after at 80 +
  // 37 = 117.
  std::string two = kTwoPrograms;
  std::string zeros(32 * 3, ' ');
  for (int i = 0; i < 32; ++i) zeros.replace(i * 3, 2, "00");
  // 31 zero bytes and then 01, so this program 5 differs from the first.
  std::string program_5_other = "F0 01 02 05 " + zeros.substr(0, 3 * 31) + "01 F7\n";
  const BadCase cases[] = {
      {"a foreign message, a program number above 99 and a short dump",
       "F0 43 10 4C 00 F7\n" + two + "F0 01 02 64 " + zeros + "F7\nF0 01 02 05 00 F7\n", "",
       "skipped 3 SysEx messages that are not a Prophet 600 program: offset 0 (F0 43 10 4C 00 F7), "
       "offset 80 (F0 01 02 64 00 00 ...), offset 117 (F0 01 02 05 00 F7)"},
      {"the same program twice", two + program_5_other, "",
       "program 5 again at offset 74 (first at 0): the later one is used"},
      {"a message without its F7", two + "F0 01 02 07 00 00",
       "offset 74: SysEx message without its F7 before the end of the file", ""},
      {"a data byte with bit 7 set", "F0 01 02 05 00 81 00 F7",
       "offset 5: data byte 0x81 with bit 7 set in the SysEx message at offset 0", ""},
      {"a byte outside any message", two + "00", "offset 74: byte 0x00 outside any SysEx message",
       ""},
      {"real-time bytes between and inside messages, as a recording of the link holds them",
       "FE " + two.substr(0, two.find("F7")) + "F8 FC F7 F8" + two.substr(two.find("F7") + 2),
       "", "skipped 4 MIDI real-time bytes (0xF8 to 0xFF), the first at offset 0"},
      {"a real-time byte alone around no program", "FF",
       "no Prophet 600 program in the file (F0 01 02 pp, 32 data bytes, F7)", ""},
      {"a file of nothing", "",
       "no Prophet 600 program in the file (F0 01 02 pp, 32 data bytes, F7)", ""},
      {"only foreign messages", "F0 F7",
       "no Prophet 600 program in the file (F0 01 02 pp, 32 data bytes, F7)", ""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    PatchBankData bank{};
    bank.names[9][0] = 'k';  // a bank that must stay as it was when the file is refused
    PatchBankData before = bank;
    ReadReport report = ReadSyx(FromHex(c.hex), bank);
    EXPECT_EQ(report.error, c.error);
    if (*c.error != '\0') {
      // Records and names are both compared with the copy, since a reader that stored programs as
      // it met them would already have changed program 5 when it reached the fault at offset 74.
      EXPECT_EQ(bank.records, before.records);
      EXPECT_EQ(bank.names, before.names);
      continue;
    }
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0], c.warning);
  }
}

TEST(SyxReader, LaterDuplicateWins) {
  std::string zeros;
  for (int i = 0; i < 31; ++i) zeros += "00 ";
  PatchBankData bank{};
  ReadReport report =
      ReadSyx(FromHex(std::string(kTwoPrograms) + "F0 01 02 05 " + zeros + "01 F7"), bank);
  ASSERT_TRUE(report.ok());
  // The first message set bytes 0, 1, 9, 10 and 11. They must be zero again: the later message
  // replaces the whole record and is not merged into it.
  EXPECT_EQ(bank.records[5], Record({{31, 0x01}}));
}

TEST(SyxReader, AMillionByteMessageIsSkipped) {
  Bytes file = FromHex(kTwoPrograms);
  file.push_back(0xF0);
  file.insert(file.end(), 1'000'000, 0x11);
  file.push_back(0xF7);
  PatchBankData bank{};
  ReadReport report = ReadSyx(file, bank);
  ASSERT_TRUE(report.ok());
  ASSERT_EQ(report.warnings.size(), 1u);
  // A long message is quoted by its first six bytes and dots, so the size of the warning does not
  // grow with the message.
  EXPECT_NE(report.warnings[0].find("offset 74 (F0 11 11 11 11 11 ...)"), std::string::npos);
}

TEST(SyxWriter, RefusesARecordByteNoSysExCanCarry) {
  PatchBankData bank{};
  // The writers leave out patches without a name, so patch 3 needs one for its bad byte to be
  // reached.
  NameEveryPatch(bank);
  // 0x85 is 133. Data bytes in a SysEx message have bit 7 clear, so the writer has to refuse it
  // rather than mask it to 5.
  bank.records[3][7] = 0x85;
  Bytes bytes;
  std::string error;
  EXPECT_NE(WriteSyx(bank, AllPatches(), bytes, error), 0);
  EXPECT_EQ(error, "patch 3: record byte 7 is 133, above 127, which a SysEx message cannot carry");
}

// However many faults a file holds, ten warnings are listed and the rest counted: a 64 MiB file
// of one message repeated gives eleven lines, not a line a message.
TEST(SyxReader, WarningsAreBounded) {
  Bytes one = FromHex(kTwoPrograms);
  one.resize(37);
  Bytes file;
  for (int i = 0; i < 1000; ++i) file.insert(file.end(), one.begin(), one.end());
  PatchBankData bank{};
  ReadReport report = ReadSyx(file, bank);
  ASSERT_TRUE(report.ok());
  // The first copy is no repeat, so 1000 copies make 999 warnings: 10 listed and 989 counted. The
  // tenth is for the copy at 10 x 37 = 370, and "first at 0" still points to the first copy, not
  // the one just before.
  ASSERT_EQ(report.warnings.size(), 10u);
  EXPECT_EQ(report.warnings[9], "program 5 again at offset 370 (first at 0): the later one is used");
  EXPECT_EQ(report.unlisted_warnings, 989u);
}

}  // namespace
