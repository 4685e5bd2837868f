// The port's limits, counted in looks (the status reads of an MPU-401) against a scripted backend.
#include "midi/midi_port.h"

#include <gtest/gtest.h>

#include "support/scripted_backend.h"
#include "support/manual_clock.h"

namespace {

class MidiPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMidiBackend(&registers);
    SetPacingDelay(0);
    sys::InstallClock(&clock);
  }
  void TearDown() override {
    SetMidiBackend(nullptr);
    sys::InstallClock(nullptr);
  }
  ScriptedBackend registers;
  // Moves on a microsecond at each reading, so that a spin on it ends.
  ManualClock clock{1};
};

TEST_F(MidiPortTest, SendByteWaitsAtMostSixteenStatusReads) {
  registers.busy_reads = 15;  // ready at the 16th read
  EXPECT_EQ(SendByte(0x90), 0x90);
  EXPECT_EQ(registers.looks, 16);
  EXPECT_EQ(registers.written, std::vector<int>{0x90});

  registers.looks = 0;
  registers.busy_reads = -1;  // never ready: nothing written, the byte is lost
  EXPECT_EQ(SendByte(0x3C), -1);
  EXPECT_EQ(registers.looks, 16);
  EXPECT_EQ(registers.written.size(), 1u);
}

TEST_F(MidiPortTest, ReceiveByteTakesAWaitingByteOrGivesUpAfterSixteenReads) {
  registers.input = {0xF0};
  EXPECT_EQ(ReceiveByte(), 0xF0);
  EXPECT_EQ(registers.looks, 1);
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_EQ(registers.looks, 17);
  EXPECT_EQ(registers.data_reads, 1);
}

TEST_F(MidiPortTest, ResetCommandIsNotReadBack) {
  EXPECT_EQ(SendCommand(kCommandReset), kAcknowledge);
  EXPECT_EQ(registers.data_reads, 0);
  EXPECT_EQ(registers.looks, 1);
  // The reset throws away what was received; nothing goes to the device.
  registers.input = {0x01, 0x02};
  EXPECT_EQ(SendCommand(kCommandReset), kAcknowledge);
  EXPECT_TRUE(registers.input.empty());
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_TRUE(registers.written.empty());
}

TEST_F(MidiPortTest, UartCommandAnsweredByAStrayByteIsWrittenAgain) {
  // The acknowledge comes behind a byte already waiting: the first attempt reads the stray byte,
  // the second the acknowledge.
  registers.input = {0x42};
  EXPECT_EQ(SendCommand(kCommandUartMode), kAcknowledge);
  EXPECT_EQ(registers.looks, 1 + 1 + 1);  // two waits to write the command, one read between
  EXPECT_EQ(registers.data_reads, 1);
  EXPECT_TRUE(registers.input.empty());  // the stray byte is gone
  EXPECT_TRUE(registers.written.empty());  // a command is never a byte on the wire
}

TEST_F(MidiPortTest, CommandGivesUpAfterSixteenAttempts) {
  // An interface that never takes a byte: nothing written, 16 waits of 16 reads.
  registers.busy_reads = -1;
  EXPECT_EQ(SendCommand(kCommandUartMode), -1);
  EXPECT_TRUE(registers.written.empty());
  EXPECT_EQ(registers.looks, 16 * 16);

  // One whose every answer is some other byte: written 16 times, each answer lost.
  ScriptedBackend chattering;
  chattering.input.assign(20, 0x42);
  SetMidiBackend(&chattering);
  EXPECT_EQ(SendCommand(kCommandUartMode), -1);
  EXPECT_EQ(chattering.data_reads, 16);
  EXPECT_EQ(chattering.looks, 16 * (1 + 1));
}

TEST_F(MidiPortTest, RealTimeBytesAreDroppedWhereverTheyCome) {
  registers.input = {0xF8, 0xF0, 0xFE, 0xFA, 0x05, 0xFF};
  EXPECT_EQ(ReceiveByte(), 0xF0);
  EXPECT_EQ(ReceiveByte(), 0x05);
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_TRUE(registers.input.empty());
  // Active sensing waiting before UART mode is not taken for a stray answer.
  registers.input = {0xFE};
  registers.looks = 0;
  EXPECT_EQ(SendCommand(kCommandUartMode), kAcknowledge);
  EXPECT_EQ(registers.looks, 1 + 1);
}

TEST_F(MidiPortTest, DrainReadsWhatIsThereAndWaitsForNothing) {
  // Nothing pending: one look at the status and done.
  DrainInput();
  EXPECT_EQ(registers.looks, 1);
  EXPECT_EQ(registers.data_reads, 0);
  // Bytes pending: each taken, then one more look that finds nothing.
  registers.input = {1, 2, 3};
  DrainInput();
  EXPECT_EQ(registers.data_reads, 3);
  EXPECT_EQ(registers.looks, 1 + 3 + 1);
  EXPECT_TRUE(registers.written.empty());
}

TEST_F(MidiPortTest, DrainOfADeviceThatNeverStopsSendingEnds) {
  registers.input.assign(kDrainLimit + 100, 0xF8);
  DrainInput();
  EXPECT_EQ(registers.data_reads, kDrainLimit);
}

TEST_F(MidiPortTest, NoInterfaceIsNeverReady) {
  SetMidiBackend(nullptr);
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
