// The byte driver's limits, counted in status reads against a scripted interface.
#include "midi/midi_port.h"

#include <gtest/gtest.h>

#include "midi/scripted_registers.h"
#include "support/manual_clock.h"

namespace {

class MidiPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMidiRegisters(&registers);
    SetPacingDelay(0);
    sys::InstallClock(&clock);
  }
  void TearDown() override {
    SetMidiRegisters(nullptr);
    sys::InstallClock(nullptr);
  }
  ScriptedRegisters registers;
  // Moves on a microsecond at each reading, so that a spin on it ends.
  ManualClock clock{1};
};

TEST_F(MidiPortTest, SendByteWaitsAtMostSixteenStatusReads) {
  registers.busy_reads = 15;  // ready at the 16th read
  EXPECT_EQ(SendByte(0x90), 0x90);
  EXPECT_EQ(registers.status_reads, 16);
  EXPECT_EQ(registers.written, std::vector<int>{0x90});

  registers.status_reads = 0;
  registers.busy_reads = -1;  // never ready: nothing written, the byte is lost
  EXPECT_EQ(SendByte(0x3C), -1);
  EXPECT_EQ(registers.status_reads, 16);
  EXPECT_EQ(registers.written.size(), 1u);
}

TEST_F(MidiPortTest, ReceiveByteTakesAWaitingByteOrGivesUpAfterSixteenReads) {
  registers.input = {0xF0};
  EXPECT_EQ(ReceiveByte(), 0xF0);
  EXPECT_EQ(registers.status_reads, 1);
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_EQ(registers.status_reads, 17);
  EXPECT_EQ(registers.data_reads, 1);
}

TEST_F(MidiPortTest, ResetCommandIsNotReadBack) {
  EXPECT_EQ(SendCommand(kCommandReset), kAcknowledge);
  EXPECT_EQ(registers.commands, std::vector<int>{kCommandReset});
  EXPECT_EQ(registers.data_reads, 0);
  EXPECT_EQ(registers.status_reads, 1);
}

TEST_F(MidiPortTest, UartCommandAnsweredByAStrayByteIsWrittenAgain) {
  registers.answers[kCommandUartMode] = {{0x42}, {kAcknowledge}};
  EXPECT_EQ(SendCommand(kCommandUartMode), kAcknowledge);
  EXPECT_EQ(registers.commands, (std::vector<int>{kCommandUartMode, kCommandUartMode}));
  EXPECT_EQ(registers.data_reads, 2);
  EXPECT_TRUE(registers.input.empty());  // the stray byte is gone
}

TEST_F(MidiPortTest, CommandGivesUpAfterSixteenAttempts) {
  // An interface that never takes a byte: nothing written, 16 waits of 16 reads.
  registers.busy_reads = -1;
  EXPECT_EQ(SendCommand(kCommandUartMode), -1);
  EXPECT_TRUE(registers.commands.empty());
  EXPECT_EQ(registers.status_reads, 16 * 16);

  // One that takes the command but never acknowledges: written 16 times.
  ScriptedRegisters silent;
  SetMidiRegisters(&silent);
  EXPECT_EQ(SendCommand(kCommandUartMode), -1);
  EXPECT_EQ(silent.commands.size(), 16u);
  EXPECT_EQ(silent.status_reads, 16 * (1 + 16));
}

TEST_F(MidiPortTest, DrainReadsWhatIsThereAndWaitsForNothing) {
  // Nothing pending: one look at the status and done.
  DrainInput();
  EXPECT_EQ(registers.status_reads, 1);
  EXPECT_EQ(registers.data_reads, 0);
  // Bytes pending: each taken, then one more look that finds nothing.
  registers.input = {1, 2, 3};
  DrainInput();
  EXPECT_EQ(registers.data_reads, 3);
  EXPECT_EQ(registers.status_reads, 1 + 3 + 1);
  EXPECT_TRUE(registers.written.empty());
}

TEST_F(MidiPortTest, DrainOfADeviceThatNeverStopsSendingEnds) {
  registers.input.assign(kDrainLimit + 100, 0xF8);
  DrainInput();
  EXPECT_EQ(registers.data_reads, kDrainLimit);
}

TEST_F(MidiPortTest, NoInterfaceIsNeverReady) {
  SetMidiRegisters(nullptr);
  EXPECT_EQ(SendByte(0xF0), -1);
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_EQ(SendCommand(kCommandUartMode), -1);
  EXPECT_EQ(SendCommand(kCommandReset), -1);
  DrainInput();
}

TEST_F(MidiPortTest, PacingWaitFollowsEachByteMovedAndNothingElse) {
  SetPacingDelay(500);
  int64_t start = clock.now;
  EXPECT_EQ(SendByte(0x90), 0x90);
  EXPECT_GE(clock.now - start, 500);
  registers.input = {0x12};
  start = clock.now;
  EXPECT_EQ(ReceiveByte(), 0x12);
  EXPECT_GE(clock.now - start, 500);
  // Slept up to the last stretch, which is spun: the sleeps end kPacingSpinMicroseconds early.
  ASSERT_EQ(clock.sleeps.size(), 2u);
  EXPECT_EQ(clock.sleeps[1] - start, 500 - kPacingSpinMicroseconds);

  // A failed receive, a drained byte and a status read are not followed by the wait.
  registers.input = {1, 2};
  start = clock.now;
  DrainInput();
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_LT(clock.now - start, 50);
  EXPECT_EQ(clock.sleeps.size(), 2u);

  // A wait shorter than the spun stretch is spun whole; 0 and less do not wait.
  start = clock.now;
  BusyWait(30);
  EXPECT_GE(clock.now - start, 30);
  EXPECT_EQ(clock.sleeps.size(), 2u);
  start = clock.now;
  BusyWait(0);
  BusyWait(-5);
  EXPECT_EQ(clock.now, start);
}

TEST_F(MidiPortTest, DrainThrowsAwayWhatArrivesWhileItReads) {
  registers.input = {1, 2};
  registers.arriving = {3, 4, 5};
  DrainInput();
  EXPECT_EQ(registers.data_reads, 5);
  EXPECT_TRUE(registers.input.empty());
  EXPECT_EQ(ReceiveByte(), -1);
}

TEST_F(MidiPortTest, DrainOfAFloodEndsWithinItsTime) {
  // Each reading of the clock moves it on 100 microseconds: the time limit, not the byte limit,
  // ends this drain.
  ManualClock slow{100};
  sys::InstallClock(&slow);
  registers.input = {0xF8};
  registers.arrive_for_ever = true;
  int64_t start = slow.now;
  DrainInput();
  EXPECT_LT(registers.data_reads, kDrainLimit);
  EXPECT_GE(slow.now - start, kDrainTimeLimitMicroseconds);
  EXPECT_LE(slow.now - start, kDrainTimeLimitMicroseconds + 200);
}

}  // namespace
