// The read-back of an upload: each program sent asked for again and compared byte for byte, with
// the simulated instrument (which keeps what it is sent) and with a scripted one that has lost
// part of a program.
#include "midi/read_back.h"

#include <gtest/gtest.h>

#include <vector>

#include "midi/backends/sim_backend.h"
#include "midi/midi_port.h"
#include "support/scripted_backend.h"

namespace {

// Record byte i of patch n: every patch its own.
PatchBankData NumberedBank() {
  PatchBankData bank{};
  for (int n = 0; n < kPatchCount; ++n)
    for (int i = 0; i < kRecordSize; ++i)
      bank.records[static_cast<size_t>(n)][static_cast<size_t>(i)] =
          static_cast<uint8_t>((n * 7 + i * 3) % 16);
  return bank;
}

// A dump laid out like a program write: F0 01 02 pp, the bytes, F7.
std::vector<int> Dump(int program, const PatchRecord& record, size_t length = kRecordSize) {
  std::vector<int> bytes = {0xF0, 0x01, 0x02, program};
  for (size_t i = 0; i < length; ++i) bytes.push_back(record[i]);
  bytes.push_back(0xF7);
  return bytes;
}

class ReadBackTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPacingDelay(0); }
  void TearDown() override { SetMidiBackend(nullptr); }
  PatchBankData bank = NumberedBank();
};

TEST_F(ReadBackTest, AnUploadToTheSimulatedInstrumentIsVerified) {
  SimulatedProphet prophet;
  SimBackend interface(prophet, {false, false});
  SetMidiBackend(&interface);
  ASSERT_TRUE(UploadPrograms(bank, AllPrograms(), nullptr).Succeeded());
  std::vector<int> shown;
  ReadBackResult result =
      ReadBackPrograms(bank, AllPrograms(), [&](int program) { shown.push_back(program); });
  EXPECT_TRUE(result.Verified());
  EXPECT_EQ(result.checked, 100);
  EXPECT_EQ(shown.size(), 100u);
  EXPECT_EQ(DescribeReadBack(result), "verified 100 of 100");
  EXPECT_EQ(prophet.DumpRequests(), 100);

  // A program changed on the instrument since: named.
  prophet.Program(37)[31] ^= 1;
  result = ReadBackPrograms(bank, AllPrograms(), nullptr);
  EXPECT_FALSE(result.Verified());
  EXPECT_EQ(result.differing, std::vector<int>{37});
  EXPECT_EQ(DescribeReadBack(result), "verified 99 of 100: program 37 differs");
}

// The instrument holds what the bank says, but for one program it answers otherwise.
TEST_F(ReadBackTest, AScriptedInstrumentThatSpoilsOneProgram) {
  PatchRecord other = bank.records[52];
  other[7] ^= 0x08;
  struct Case {
    const char* what;
    std::vector<int> answer_for_52;
    std::vector<int> differing;
    bool read;  // the answer was read as a dump
    std::string line;
  } cases[] = {
      {"one byte changed", Dump(52, other), {52}, true, "verified 99 of 100: program 52 differs"},
      {"31 bytes of the right record", Dump(52, bank.records[52], 31), {52}, true,
       "verified 99 of 100: program 52 differs"},
      {"the right bytes under another program's number", Dump(9, bank.records[52]), {}, true,
       "verified 100 of 100"},
      {"no answer", {}, {}, false,
       "verified 52 of 100, then program 52: no answer from the instrument"},
      {"no System Exclusive", {0xF1, 0x01, 0x02, 52, 0xF7}, {}, false,
       "verified 52 of 100, then program 52: the answer is not a System Exclusive message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedBackend instrument;
    instrument.AnswerEachDumpRequest([&](int program) {
      return program == 52 ? c.answer_for_52 : Dump(program, bank.records[static_cast<size_t>(program)]);
    });
    SetMidiBackend(&instrument);
    ReadBackResult result = ReadBackPrograms(bank, AllPrograms(), nullptr);
    EXPECT_EQ(result.transfer.Succeeded(), c.read);
    EXPECT_EQ(result.checked, c.read ? 100 : 52);
    EXPECT_EQ(result.differing, c.differing);
    EXPECT_EQ(result.Verified(), c.read && c.differing.empty());
    EXPECT_EQ(DescribeReadBack(result), c.line);
  }
}

TEST_F(ReadBackTest, EachProgramOnceAgainstTheLastPatchWrittenIntoIt) {
  ScriptedBackend instrument;
  std::vector<int> asked;
  instrument.AnswerEachDumpRequest([&](int program) {
    asked.push_back(program);
    return Dump(program, bank.records[program == 50 ? 12 : static_cast<size_t>(program)]);
  });
  SetMidiBackend(&instrument);
  // Patch 3 went into 50 and then patch 12 did: 50 must hold patch 12.
  const std::vector<ProgramSlot> slots = {{3, 50}, {7, 7}, {12, 50}};
  ReadBackResult result = ReadBackPrograms(bank, slots, nullptr);
  EXPECT_EQ(asked, (std::vector<int>{50, 7}));
  EXPECT_TRUE(result.Verified());
  EXPECT_EQ(DescribeReadBack(result), "verified 2 of 2");

  const std::vector<ProgramSlot> outside = {{1, 1}, {100, 5}};
  result = ReadBackPrograms(bank, outside, nullptr);
  EXPECT_EQ(result.transfer.failure, TransferFailure::kNoSuchProgram);
  EXPECT_FALSE(result.Verified());
}

}  // namespace
