// The transfers without a screen, as tulvex-bank uses them: what they store and send, and how
// they name a failure.
#include "midi/bank_transfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "midi/midi_port.h"
#include "support/scripted_backend.h"
#include "midi/backends/sim_backend.h"
#include "support/manual_clock.h"

namespace {

// Runs receives and uploads against the simulated instrument, or against a scripted backend where
// an upload must fail at a chosen byte. Each transfer returns a failure and a program number,
// which the tests compare with the progress reports and with what reached the other side. The port
// has one current backend, so a test that needs another replaces the fixture's. Where the
// fixture's backend carries an upload, Flush comes before the instrument's side is inspected. The
// UploadEnd tests stand outside the fixture and cover when an upload may count as finished.
class BankTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPacingDelay(0);
    SetMidiBackend(&interface);
    prophet.SetMessageObserver([this](std::span<const uint8_t> m) {
      // A span does not own its bytes, so each message is copied to be kept for later checks.
      messages.emplace_back(m.begin(), m.end());
    });
  }
  void TearDown() override { SetMidiBackend(nullptr); }

  SimulatedProphet prophet;
  SimBackend interface{prophet, {false, false}};
  std::vector<std::vector<uint8_t>> messages;
  PatchBankData bank{};
};

TEST_F(BankTransferTest, ReceiveFillsTheBankAndReportsEachProgramBeforeItsRequest) {
  std::vector<int> shown;
  // Starts at a value no count can have, so the check fails if progress never reaches program 40.
  int requests_at_progress = -1;
  TransferResult result = ReceivePrograms(bank, [&](int program) {
    shown.push_back(program);
    if (program == 40) requests_at_progress = prophet.DumpRequests();
  });
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(result.program, -1);
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(shown.back(), 99);
  // Programs 0 to 39 make 40 requests; a report made after its own request would have seen 41.
  EXPECT_EQ(requests_at_progress, 40);
  for (int n = 0; n < kPatchCount; ++n) EXPECT_EQ(bank.records[n], DemoProgram(n)) << n;
  // The number is right-aligned in four columns and followed by a space, ten characters in all.
  // Building the string from data() also relies on a terminating zero.
  EXPECT_EQ(std::string(bank.names[7].data()), "Patch   7 ");
  EXPECT_EQ(std::string(bank.names[42].data()), "Patch  42 ");
}

TEST_F(BankTransferTest, ReceiveNamesTheProgramAndTheReasonOfAFailure) {
  struct Case {
    const char* what;
    SimulatedFaults faults;
    TransferFailure failure;
    int program;
  };
  SimulatedFaults silent_at_37, bad_first, too_long;
  silent_at_37.stop_from_program = 37;
  bad_first.bad_first_byte = true;
  too_long.dump_length = 33;
  // With silence from 37, programs 0 to 36 still arrive, so the failure names 37. The other two
  // faults spoil every dump, so the transfer already ends at program 0.
  const Case cases[] = {
      {"silent from 37", silent_at_37, TransferFailure::kNoAnswer, 37},
      {"first byte 0xF1", bad_first, TransferFailure::kNotSysEx, 0},
      {"33 payload bytes", too_long, TransferFailure::kTooLong, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedProphet faulty;
    faulty.SetFaults(c.faults);
    SimBackend to_faulty(faulty, {false, false});
    SetMidiBackend(&to_faulty);
    PatchBankData into{};
    TransferResult result = ReceivePrograms(into, nullptr);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(result.program, c.program);
    EXPECT_STRNE(TransferFailureText(result.failure), TransferFailureText(TransferFailure::kNone));
  }
}

TEST_F(BankTransferTest, UploadOfAChosenListWritesEachPatchIntoItsProgram) {
  for (int n = 0; n < kPatchCount; ++n) bank.records[n].fill(static_cast<uint8_t>(n % 16));
  // A slot names the patch first and the instrument's program second: {12, 50} sends record 12 to
  // program 50.
  const std::vector<ProgramSlot> slots = {{3, 3}, {7, 7}, {12, 50}};
  std::vector<int> shown;
  TransferResult result = UploadPrograms(bank, slots, [&](int program) { shown.push_back(program); });
  interface.Flush();
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(shown, (std::vector<int>{3, 7, 50}));
  ASSERT_EQ(messages.size(), 3u);
  // Byte 3 of a write, after 0xF0 and two more header bytes, is the program number.
  EXPECT_EQ(messages[2][3], 50);
  EXPECT_EQ(prophet.Program(50), bank.records[12]);
  EXPECT_EQ(prophet.Program(7), bank.records[7]);
  // Patch 12 went to program 50, so the instrument's own program 12 must still hold its demo
  // content.
  EXPECT_EQ(prophet.Program(12), DemoProgram(12));
}

TEST_F(BankTransferTest, UploadStopsAtTheFirstProgramNotTaken) {
  ScriptedBackend registers;
  registers.writes_before_busy = 37 * 2 + 10;  // two whole programs, then ten bytes of the third
  SetMidiBackend(&registers);
  std::vector<int> shown;
  TransferResult result =
      UploadPrograms(bank, AllPrograms(), [&](int program) { shown.push_back(program); });
  EXPECT_EQ(result.failure, TransferFailure::kNotTaken);
  EXPECT_EQ(result.program, 2);
  // Progress is reported before a program's bytes go out, so program 2 is shown although it fails;
  // program 3 is never begun.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(registers.written.size(), 37u * 2 + 10);
}

TEST_F(BankTransferTest, UploadRefusesASlotOutsideTheBank) {
  const std::vector<ProgramSlot> slots = {{1, 1}, {100, 5}};
  TransferResult result = UploadPrograms(bank, slots, nullptr);
  EXPECT_EQ(result.failure, TransferFailure::kNoSuchProgram);
  interface.Flush();
  // Slots are checked as they are reached, not all beforehand: the valid slot ahead of the bad one
  // has already been sent when the upload is refused.
  EXPECT_EQ(messages.size(), 1u);
}

TEST(UploadEnd, DoneOnlyOnceTheInstrumentHasTheLastByte) {
  ManualClock clock;
  SimulatedProphet prophet;
  SimBackend wire(prophet, {true, true}, clock);
  sys::InstallClock(&clock);  // the port's deadlines are on the same clock
  SetMidiBackend(&wire);
  SetPacingDelay(0);
  PatchBankData bank{};
  const std::vector<ProgramSlot> slots = {{0, 0}, {1, 1}, {2, 2}};
  int64_t start = clock.now;
  EXPECT_TRUE(UploadPrograms(bank, slots, nullptr).Succeeded());
  // The test does not flush here, so an empty cable means UploadPrograms itself waited for the
  // last byte.
  EXPECT_EQ(wire.BytesInFlight(), 0u);
  EXPECT_EQ(prophet.ProgramWrites(), 3);
  // Three writes are 111 bytes; with the first taking no time, at least 110 * 320 = 35200
  // microseconds must pass.
  EXPECT_GE(clock.now - start, (3 * 37 - 1) * kWireByteMicroseconds);
  // Both objects are locals and no fixture cleans up here, so the global pointers must be reset
  // before they go out of scope.
  SetMidiBackend(nullptr);
  sys::InstallClock(nullptr);
}


TEST(UploadEnd, DeviceThatCannotSendInTimeFailsTheLastProgram) {
  // Takes every byte but never gets them sent.
  ScriptedBackend stuck;
  stuck.sent_result = {DeviceFault::kNotSent, 0};
  SetMidiBackend(&stuck);
  SetPacingDelay(0);
  PatchBankData bank{};
  const std::vector<ProgramSlot> slots = {{4, 4}, {9, 9}};
  TransferResult result = UploadPrograms(bank, slots, nullptr);
  EXPECT_EQ(result.failure, TransferFailure::kNotSent);
  // Both writes were accepted in full, 74 bytes, and the fault shows only in the wait at the end,
  // so it is charged to the last slot's program.
  EXPECT_EQ(result.program, 9);
  EXPECT_EQ(stuck.written.size(), 2u * 37);
  SetMidiBackend(nullptr);
}

}  // namespace
