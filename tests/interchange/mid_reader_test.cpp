// The .mid reader against format 0 and format 1 files typed by hand (SysEx split over F7
// continuation events, running status, an escape event), the files it must refuse, and the
// written file's layout read back by hand.
#include <gtest/gtest.h>

#include "interchange/interchange_fixture.h"
#include "interchange/mid_format.h"
#include "interchange/syx_format.h"

namespace {

using namespace interchange;
using namespace interchange_test;

// Program 5 with oscillator A pulse width 127 and oscillator B fine tune 127, split after its
// 17th record byte into an F0 event and an F7 continuation 48 ticks later.
const char* const kFormat0 = R"(
4D 54 68 64 00 00 00 06  00 00 00 01 00 60        # MThd, format 0, 1 track, 96 a quarter
4D 54 72 6B 00 00 00 3C                            # MTrk, 60 bytes
00 FF 51 03 07 A1 20                               # tempo 500000
00 90 3C 40                                        # note on
10 3C 00                                           # note off by running status
00 F0 14  01 02 05  0F 07 00 00 00 00 00 00 00 08 0F 03 00 00 00 00 00
30 F7 10  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F7
00 FF 2F 00
)";

// A tempo track, then a track with program 42 whole, an escape event (F7 with no message open),
// and program 7 (every record byte 01) in three pieces.
const char* const kFormat1 = R"(
4D 54 68 64 00 00 00 06  00 01 00 02 01 E0        # MThd, format 1, 2 tracks, 480 a quarter
4D 54 72 6B 00 00 00 0B
00 FF 51 03 07 A1 20  00 FF 2F 00
4D 54 72 6B 00 00 00 5D
00 F0 24  01 02 2A
          00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
          00 0E 01 00 00 00 00 00 00 02 01 00 00 00 00 08  F7
60 F7 02  F8 F8                                    # an escape: two clock bytes
00 F0 0D  01 02 07  01 01 01 01 01 01 01 01 01 01
08 F7 0A  01 01 01 01 01 01 01 01 01 01
08 F7 0D  01 01 01 01 01 01 01 01 01 01 01 01 F7
00 FF 2F 00
)";

TEST(MidReader, FormatZeroWithAContinuation) {
  PatchBankData bank{};
  ReadReport report = ReadMid(FromHex(kFormat0), bank);
  ASSERT_TRUE(report.ok()) << report.error;
  EXPECT_TRUE(report.warnings.empty());
  EXPECT_EQ(report.held.count(), 1u);
  PatchRecord expected{};
  expected[0] = 0x0F, expected[1] = 0x07, expected[9] = 0x08, expected[10] = 0x0F,
  expected[11] = 0x03;
  EXPECT_EQ(bank.records[5], expected);
  EXPECT_STREQ(bank.names[5].data(), "Patch   5 ");
}

TEST(MidReader, FormatOneWithContinuationsAndAnEscape) {
  PatchBankData bank{};
  ReadReport report = ReadMid(FromHex(kFormat1), bank);
  ASSERT_TRUE(report.ok()) << report.error;
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(report.warnings[0], "skipped 1 F7 escape event that continues no SysEx message");
  EXPECT_EQ(report.held.count(), 2u);
  PatchRecord ones;
  ones.fill(0x01);
  EXPECT_EQ(bank.records[7], ones);
  EXPECT_EQ(bank.records[42][17], 0x0E);
  EXPECT_EQ(bank.records[42][31], 0x08);
}

TEST(MidReader, FilesItRefuses) {
  std::string header = "4D 54 68 64 00 00 00 06 00 00 00 01 00 60\n";
  struct Case {
    const char* what;
    std::string hex;
    const char* error;
  } cases[] = {
      {"no MThd", "52 49 46 46 00 00 00 04 00 00 00 00 00 00",
       "not a Standard MIDI File (it does not begin with an MThd header)"},
      {"cut inside its header", "4D 54 68 64 00 00 00 06 00 00",
       "truncated: the file ends inside its MThd header (10 of 14 bytes)"},
      {"cut inside the header's type", "4D 54 68", "truncated: the file ends inside its MThd header (3 of 14 bytes)"},
      {"empty", "", "an empty file, not a Standard MIDI File"},
      {"format 2", "4D 54 68 64 00 00 00 06 00 02 00 01 00 60",
       "a format 2 MIDI file: only formats 0 and 1 are read"},
      {"a header that claims more than the file", "4D 54 68 64 00 00 10 00 00 00 00 01 00 60",
       "offset 4: the MThd header claims 4096 bytes (6 or more, within the file)"},
      {"a track that claims more than the file", header + "4D 54 72 6B 00 00 03 E8 00 FF 2F 00",
       "offset 14: a chunk claims 1000 bytes, but only 4 follow"},
      {"an event that runs past its track", header + "4D 54 72 6B 00 00 00 06 00 F0 7F 01 02 03",
       "offset 23: an event of 127 bytes runs past the end of its track (3 bytes left)"},
      {"an F0 event that is never ended",
       header + "4D 54 72 6B 00 00 00 0A 00 F0 02 01 02 00 FF 2F 00 00",
       "offset 23: SysEx event without its F7, and no continuation follows"},
      {"a second F0 before the first is ended",
       header + "4D 54 72 6B 00 00 00 0A 00 F0 01 01 00 F0 01 F7 00 00",
       "offset 23: SysEx event without its F7, and no continuation follows"},
      {"a data byte with no running status", header + "4D 54 72 6B 00 00 00 03 00 3C 40",
       "offset 23: data byte 0x3C with no running status"},
      {"a delta time longer than 4 bytes", header + "4D 54 72 6B 00 00 00 06 81 81 81 81 81 00",
       "offset 22: a number longer than 4 bytes"},
      {"no track", header, "no MTrk track in the file"},
      {"only the tempo", header + "4D 54 72 6B 00 00 00 04 00 FF 2F 00",
       "no Prophet 600 program in the file (F0 01 02 pp, 32 data bytes, F7)"},
      {"a bit-7 byte inside the joined message",
       header + "4D 54 72 6B 00 00 00 0B 00 F0 02 01 02 00 F7 03 05 85 F7",
       "offset 31: data byte 0x85 with bit 7 set in the SysEx message at offset 23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatchBankData bank{};
    EXPECT_EQ(ReadMid(FromHex(c.hex), bank).error, c.error);
  }
}

// What other MIDI file readers (mido, midicsv) read, this one reads: bytes after the announced
// tracks, such as the 0x1A padding of XMODEM, are left out with one warning; so are events after
// a track's End of Track.
TEST(MidReader, BytesAfterTheTracksAreIgnoredWithAWarning) {
  Bytes format0 = FromHex(kFormat0);  // 82 bytes
  struct Case {
    const char* what;
    Bytes file;
    std::vector<std::string> warnings;
  } cases[] = {
      {"5 bytes of padding", format0, {"offset 82: 5 bytes after the last track ignored"}},
      {"128 bytes of padding", format0, {"offset 82: 128 bytes after the last track ignored"}},
      {"padding where the header announces a second track", format0,
       {"offset 82: 128 bytes after the last track ignored",
        "the header announces 2 tracks, the file holds 1"}},
  };
  cases[0].file.insert(cases[0].file.end(), 5, 0x1A);
  cases[1].file.insert(cases[1].file.end(), 128, 0x1A);
  cases[2].file[11] = 2;
  cases[2].file.insert(cases[2].file.end(), 128, 0x1A);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatchBankData bank{};
    ReadReport report = ReadMid(c.file, bank);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(report.warnings, c.warnings);
    EXPECT_TRUE(report.held[5]);
  }

  // Program 5 after the End of Track: not read, and said so.
  Bytes after = FromHex(R"(
4D 54 68 64 00 00 00 06  00 00 00 01 00 60
4D 54 72 6B 00 00 00 2F
00 FF 2F 00
00 F0 24 01 02 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
                  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F7
00 FF 2F 00
)");
  Bytes with_program = FromHex(kFormat0);
  with_program.insert(with_program.end(), after.begin() + 14, after.end());
  with_program[11] = 2;
  PatchBankData bank{};
  ReadReport report = ReadMid(with_program, bank);
  ASSERT_TRUE(report.ok()) << report.error;
  EXPECT_EQ(report.warnings, std::vector<std::string>{
                                 "offset 91: 43 bytes after the End of Track event of track 2 "
                                 "ignored"});
  EXPECT_FALSE(report.held[7]);
}

uint32_t Number(const Bytes& bytes, size_t& at) {
  uint32_t value = 0;
  uint8_t byte;
  do {
    byte = bytes[at++];
    value = (value << 7) | (byte & 0x7F);
  } while (byte & 0x80);
  return value;
}

// The written file read back by hand: a format 0 header, one track, a tempo, then each program
// message as one F0 event, spaced at least a message's wire time (37 bytes of 320 us) and 20 ms.
TEST(MidWriter, OneTrackOfProgramMessagesSpacedForTheInstrument) {
  PatchBankData bank{};
  NameEveryPatch(bank);
  for (int n = 0; n < kPatchCount; ++n) bank.records[n].fill(static_cast<uint8_t>(n % 16));
  Bytes file;
  std::string error;
  ASSERT_EQ(WriteMid(bank, AllPatches(), file, error), 0);
  Bytes syx;
  ASSERT_EQ(WriteSyx(bank, AllPatches(), syx, error), 0);

  ASSERT_GE(file.size(), 22u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 14),
            FromHex("4D 54 68 64 00 00 00 06 00 00 00 01 03 E8"));  // format 0, 1000 a quarter
  EXPECT_EQ(Bytes(file.begin() + 14, file.begin() + 18), FromHex("4D 54 72 6B"));
  size_t length = (file[18] << 24) | (file[19] << 16) | (file[20] << 8) | file[21];
  ASSERT_EQ(file.size(), 22 + length);

  size_t at = 22;
  double microseconds_per_tick = 0;
  Bytes messages;
  std::vector<uint32_t> deltas;
  for (;;) {
    uint32_t delta = Number(file, at);
    uint8_t status = file[at++];
    if (status == 0xFF) {
      uint8_t type = file[at++];
      uint32_t size = Number(file, at);
      if (type == 0x51) {
        ASSERT_EQ(size, 3u);
        microseconds_per_tick = ((file[at] << 16) | (file[at + 1] << 8) | file[at + 2]) / 1000.0;
      }
      at += size;
      if (type == 0x2F) break;
      continue;
    }
    ASSERT_EQ(status, 0xF0);
    uint32_t size = Number(file, at);
    deltas.push_back(delta);
    messages.push_back(0xF0);
    messages.insert(messages.end(), file.begin() + at, file.begin() + at + size);
    at += size;
  }
  EXPECT_EQ(at, file.size());
  EXPECT_EQ(messages, syx);
  ASSERT_EQ(deltas.size(), 100u);
  ASSERT_GT(microseconds_per_tick, 0);
  for (size_t i = 1; i < deltas.size(); ++i)
    EXPECT_GE(deltas[i] * microseconds_per_tick, 37 * 320 + 20000) << i;
}

}  // namespace
