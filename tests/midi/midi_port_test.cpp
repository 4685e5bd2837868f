// The byte driver's limits, counted in status reads against a scripted interface.
#include "midi/midi_port.h"

#include <gtest/gtest.h>

#include <chrono>

#include "midi/scripted_registers.h"

namespace {

class MidiPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMidiRegisters(&registers);
    SetPacingDelay(0);
  }
  void TearDown() override { SetMidiRegisters(nullptr); }
  ScriptedRegisters registers;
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

TEST_F(MidiPortTest, DrainReadsWhatIsThereThenPollsOnce) {
  registers.input = {1, 2, 3};
  DrainInput();
  EXPECT_EQ(registers.data_reads, 3);
  EXPECT_EQ(registers.status_reads, 3 + 16);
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
  using Clock = std::chrono::steady_clock;
  auto elapsed_ms = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  SetPacingDelay(20000);  // 20 ms, calibrated in microseconds
  auto start = Clock::now();
  SendByte(0x90);
  EXPECT_GE(elapsed_ms(start), 20.0);
  registers.input = {0x12};
  start = Clock::now();
  ReceiveByte();
  EXPECT_GE(elapsed_ms(start), 20.0);

  // A failed receive and a drained byte are not followed by the wait: far less than 20 ms.
  SetPacingDelay(30000);
  registers.input = {1, 2};
  start = Clock::now();
  ReceiveByte();  // takes byte 1, waits
  double one_wait = elapsed_ms(start);
  start = Clock::now();
  DrainInput();
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_LT(elapsed_ms(start), one_wait);
  EXPECT_GE(one_wait, 30.0);
}

}  // namespace
