// The instrument's messages on the wire, and the dump reader's cases.
#include "midi/sysex_messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "midi/midi_port.h"
#include "support/scripted_backend.h"

namespace {

// Checks the bytes that requests and writes put on the wire, and how the dump reader treats good,
// short, long and broken dumps. A scripted backend supplies the input and counts status looks and
// data reads, so the tests can tell how far a function went before giving up. The destination is
// filled with a marker value beforehand, which shows how much of it a dump changed, even when the
// reader reports an error.
class SysExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMidiBackend(&registers);
    SetPacingDelay(0);
    destination.fill(0xAA);
  }
  void TearDown() override { SetMidiBackend(nullptr); }
  // A dump as the instrument sends it: header, program number, payload, 0xF7.
  static std::deque<int> Dump(int program, int payload_length, int first = 0xF0) {
    // Payload values stay within 0 to 15, so none can be mistaken for the 0xAA marker.
    std::deque<int> bytes = {first, 0x01, 0x02, program};
    for (int i = 0; i < payload_length; ++i) bytes.push_back(i % 16);
    bytes.push_back(0xF7);
    return bytes;
  }
  // Counts the bytes before the first remaining marker, and gives 32 when the whole record was
  // overwritten. It works only while the dump carries no 0xAA itself.
  int StoredUntouchedFrom() const {
    int k = 0;
    while (k < 32 && destination[k] != 0xAA) ++k;
    return k;
  }
  ScriptedBackend registers;
  std::array<uint8_t, 32> destination{};
};

TEST_F(SysExTest, RequestAndWriteBytes) {
  DumpRequest(42);
  EXPECT_EQ(registers.written, (std::vector<int>{0xF0, 0x01, 0x00, 42, 0xF7}));
  registers.written.clear();
  std::array<uint8_t, 32> record{};
  for (int i = 0; i < 32; ++i) record[i] = static_cast<uint8_t>(i);
  record[7] = 0x80;  // sent unchanged, not masked
  ProgramWrite(99, record);
  ASSERT_EQ(registers.written.size(), 37u);
  EXPECT_EQ(registers.written[0], 0xF0);
  EXPECT_EQ(registers.written[2], 0x02);
  EXPECT_EQ(registers.written[3], 99);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(registers.written[4 + i], record[i]) << i;
  EXPECT_EQ(registers.written[36], 0xF7);
}

TEST_F(SysExTest, CheckedWriteStopsAtTheFirstRefusedByte) {
  std::array<uint8_t, 32> record{};
  registers.writes_before_busy = 10;
  EXPECT_EQ(CheckedProgramWrite(3, record), 1);
  EXPECT_EQ(registers.written.size(), 10u);
  // Ten bytes are taken at the first look each and the eleventh uses up its sixteen, 26 in all.
  EXPECT_EQ(registers.looks, 10 + 16);  // the 11th byte's wait, then nothing more

  // The plain write goes on trying every byte, as the audition needs.
  registers.looks = 0;
  ProgramWrite(3, record);
  // The backend is still full from the checked write, so each of the 37 bytes waits out its own
  // limit: 592 looks.
  EXPECT_EQ(registers.looks, 37 * 16);

  ScriptedBackend ready;
  SetMidiBackend(&ready);
  EXPECT_EQ(CheckedProgramWrite(3, record), 0);
  EXPECT_EQ(ready.written.size(), 37u);
}

// The table below fills these fields by position, so their order must match its rows.
struct DumpCase {
  const char* name;
  int payload;       // payload bytes in the dump
  int first;         // its first byte
  int program;       // its program number byte
  DumpCheck check;
  int result;        // 0 complete, 1 read error
  int stored;        // bytes of the destination changed
};

TEST_F(SysExTest, DumpReaderCases) {
  const DumpCase cases[] = {
      {"exactly 32 bytes fill the record", 32, 0xF0, 7, DumpCheck::kIgnoreProgram, 0, 32},
      {"20 bytes change only the first 20", 20, 0xF0, 7, DumpCheck::kIgnoreProgram, 0, 20},
      {"no payload changes nothing", 0, 0xF0, 7, DumpCheck::kIgnoreProgram, 0, 0},
      {"33 bytes fail with the first 32 stored", 33, 0xF0, 7, DumpCheck::kIgnoreProgram, 1, 32},
      {"a first byte other than 0xF0 fails at once", 32, 0xF1, 7, DumpCheck::kIgnoreProgram, 1, 0},
      {"audition refuses another program", 32, 0xF0, 5, DumpCheck::kRequireProgramZero, 1, 0},
      {"audition takes program 0", 32, 0xF0, 0, DumpCheck::kRequireProgramZero, 0, 32},
      {"receive takes any program number", 32, 0xF0, 5, DumpCheck::kIgnoreProgram, 0, 32},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the whole queue, because a case that fails early leaves bytes unread that would
    // otherwise begin the next dump.
    registers.input = Dump(c.program, c.payload, c.first);
    destination.fill(0xAA);
    EXPECT_EQ(ProgramDump(destination, c.check), c.result);
    // Checked for failures too: with 33 payload bytes the result is 1, yet 32 bytes are already
    // stored. An error does not mean the record is unchanged.
    EXPECT_EQ(StoredUntouchedFrom(), c.stored);
    for (int i = 0; i < c.stored; ++i) EXPECT_EQ(destination[i], i % 16);
  }
}

TEST_F(SysExTest, OverLongDumpStopsReadingAtThe33rdByte) {
  registers.input = Dump(1, 40);
  EXPECT_EQ(ProgramDump(destination, DumpCheck::kIgnoreProgram), 1);
  // Four header bytes and 33 of payload; the 33rd is what proves the dump too long.
  EXPECT_EQ(registers.data_reads, 4 + 33);
  // The last seven payload bytes and the 0xF7 stay queued, so they would be read next unless the
  // input is drained.
  EXPECT_EQ(registers.input.size(), 40u - 33u + 1u);
}

TEST_F(SysExTest, SilenceBeforeTheDumpStartsStoresNothing) {
  EXPECT_EQ(ProgramDump(destination, DumpCheck::kIgnoreProgram), 1);
  EXPECT_EQ(StoredUntouchedFrom(), 0);
  // Sixteen looks are the limit for one byte, so the reader gives up at the first missing byte and
  // does not try the rest of the header.
  EXPECT_EQ(registers.looks, 16);
}

TEST_F(SysExTest, InstrumentStoppingMidDumpFillsTheRestWithFF) {
  registers.input = {0xF0, 0x01, 0x02, 0x00, 0x90, 0x03, 0x04};  // a status byte counts as payload
  EXPECT_EQ(ProgramDump(destination, DumpCheck::kIgnoreProgram), 1);
  EXPECT_EQ(destination[0], 0x90);
  EXPECT_EQ(destination[1], 0x03);
  EXPECT_EQ(destination[2], 0x04);
  // Once the payload has begun, silence does not stop the storing: the 29 missing bytes become
  // 0xFF, which is -1 cut to eight bits. Only the result tells the caller that the record is
  // incomplete.
  for (int i = 3; i < 32; ++i) EXPECT_EQ(destination[i], 0xFF) << i;
}

}  // namespace
