// The simulated Prophet 600 and the interface in front of it, on a clock that only moves when
// something waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/midi_port.h"
#include "midi/backends/sim_backend.h"
#include "midi/backends/simulated_prophet.h"
#include "midi/sysex_messages.h"
#include "support/manual_clock.h"

namespace {

using FakeClock = ManualClock;

// Exercises the simulated instrument twice: first alone, with raw bytes pushed into it through
// Feed, and then behind SimBackend, where the port and message functions drive it as they would a
// real interface. Feed returns each completed message as a line of hex and appends the replies to
// `answer` without clearing it. The second group shares one clock between the backend and the
// port, so elapsed time can be compared exactly with the number of bytes on the cable.
std::vector<std::string> Feed(SimulatedProphet& prophet, const std::vector<uint8_t>& bytes,
                              std::vector<uint8_t>* answer = nullptr) {
  std::vector<std::string> log;
  prophet.SetMessageObserver([&](std::span<const uint8_t> m) { log.push_back(HexLine(m)); });
  for (uint8_t b : bytes) {
    auto a = prophet.Receive(b);
    if (answer != nullptr) answer->insert(answer->end(), a.begin(), a.end());
  }
  // The observer holds a reference to the local `log`, so it must be gone before this function
  // returns.
  prophet.SetMessageObserver(nullptr);
  return log;
}

TEST(SimulatedProphet, DemoBankIsVariedAndFourBitsWide) {
  SimulatedProphet prophet;
  int differing = 0;
  for (int n = 0; n < kPatchCount; ++n) {
    for (uint8_t b : prophet.Program(n)) EXPECT_LE(b, 0x0F);
    // Only neighbours are compared: the full count means no program equals the one before it, not
    // that every program is unique.
    if (n > 0 && prophet.Program(n) != prophet.Program(n - 1)) ++differing;
  }
  EXPECT_EQ(differing, kPatchCount - 1);
  EXPECT_EQ(prophet.Program(5), DemoProgram(5));
}

TEST(SimulatedProphet, AnswersRequestsStoresWritesAndFramesEveryMessage) {
  SimulatedProphet prophet;
  std::vector<uint8_t> answer;
  Feed(prophet, {0xF0, 0x01, 0x00, 0x11, 0xF7}, &answer);
  // Four header bytes, 32 of payload and the closing 0xF7 make 37; the comparison below skips the
  // header and the last byte.
  ASSERT_EQ(answer.size(), 37u);
  EXPECT_EQ(answer[0], 0xF0);
  EXPECT_EQ(answer[2], 0x02);
  EXPECT_EQ(answer[3], 0x11);
  EXPECT_TRUE(std::equal(answer.begin() + 4, answer.end() - 1, prophet.Program(0x11).begin()));

  std::vector<uint8_t> write = {0xF0, 0x01, 0x02, 0x08};
  // The payload counts down from 15 to 0 twice, so its first byte is 15 and its last, at i = 31,
  // is 0.
  for (int i = 0; i < 32; ++i) write.push_back(static_cast<uint8_t>(15 - i % 16));
  write.push_back(0xF7);
  std::vector<uint8_t> bytes = write;
  // Index 10 lies six bytes into the payload. The tick is logged first because the write around it
  // completes only at its 0xF7.
  bytes.insert(bytes.begin() + 10, 0xF8);  // a clock tick inside the message stands alone
  for (uint8_t b : {0xC0, 0x63, 0x90, 0x3C, 0x40, 0x3E, 0x40, 0x80, 0x3C, 0x00}) bytes.push_back(b);
  auto log = Feed(prophet, bytes);
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "F8");
  EXPECT_EQ(log[1], HexLine(write));
  EXPECT_EQ(log[2], "C0 63");
  EXPECT_EQ(log[3], "90 3C 40");
  EXPECT_EQ(log[4], "90 3E 40");  // running status
  EXPECT_EQ(log[5], "80 3C 00");
  EXPECT_EQ(prophet.Program(8)[0], 15);
  EXPECT_EQ(prophet.Program(8)[31], 0);
  EXPECT_EQ(prophet.SelectedProgram(), 99);
  // Notes 0x3C and 0x3E were started and only 0x3C released, which leaves one sounding.
  EXPECT_EQ(prophet.SoundingNotes(), 1);
}

TEST(SimulatedProphet, CutOrOverlongWritesAreNotStored) {
  SimulatedProphet prophet;
  PatchRecord before = prophet.Program(3);
  std::vector<uint8_t> cut = {0xF0, 0x01, 0x02, 0x03, 0x01, 0x02};
  std::vector<uint8_t> bytes = cut;
  bytes.push_back(0xF0);  // the next message cuts it short
  for (uint8_t b : {0x01, 0x02, 0x03}) bytes.push_back(b);
  // One byte more than the 32 a program holds, in an otherwise well-formed write to program 3.
  for (int i = 0; i < 33; ++i) bytes.push_back(0x05);
  bytes.push_back(0xF7);
  auto log = Feed(prophet, bytes);
  // Both the cut and the overlong message still reach the observer; being reported does not mean
  // being stored.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], HexLine(cut));
  EXPECT_EQ(prophet.Program(3), before);
  EXPECT_EQ(prophet.ProgramWrites(), 0);
}

TEST(SimulatedProphet, Faults) {
  SimulatedProphet prophet;
  SimulatedFaults faults;
  faults.stop_from_program = 37;
  prophet.SetFaults(faults);
  std::vector<uint8_t> answer;
  Feed(prophet, {0xF0, 0x01, 0x00, 36, 0xF7}, &answer);
  EXPECT_EQ(answer.size(), 37u);
  // Feed appends, so the 37 bytes for program 36 must be cleared before silence can be checked.
  answer.clear();
  Feed(prophet, {0xF0, 0x01, 0x00, 37, 0xF7, 0xF0, 0x01, 0x00, 80, 0xF7}, &answer);
  EXPECT_TRUE(answer.empty());

  // Starting from fresh faults also lifts the stop at 37, which would otherwise keep the request
  // for 99 unanswered.
  faults = {};
  faults.program_offset = 1;
  faults.dump_length = 20;
  faults.bad_first_byte = true;
  prophet.SetFaults(faults);
  Feed(prophet, {0xF0, 0x01, 0x00, 99, 0xF7}, &answer);
  // Four header bytes, the 20 of the shortened payload and 0xF7.
  ASSERT_EQ(answer.size(), 25u);
  EXPECT_EQ(answer[0], 0xF1);
  EXPECT_EQ(answer[3], 0);  // program 99 answered as program 0
  EXPECT_EQ(answer.back(), 0xF7);
}

class SimulatedInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMidiBackend(&interface);
    SetPacingDelay(0);
    sys::InstallClock(&clock);  // the port's deadlines are on the same clock
  }
  void TearDown() override {
    // The installed backend and clock are members of this fixture, so the global pointers must be
    // withdrawn before it is destroyed.
    SetMidiBackend(nullptr);
    sys::InstallClock(nullptr);
  }
  FakeClock clock;
  SimulatedProphet prophet;
  // Must stay declared after `prophet` and `clock`: members are initialised in order of
  // declaration, and both are passed in here.
  SimBackend interface{prophet, {}, clock};
  std::array<uint8_t, 32> record{};
};

TEST_F(SimulatedInterfaceTest, AnswerCrossesTheCableAtTheMidiRate) {
  int64_t start = clock.now;
  DrainInput();
  // An idle interface: the drain looks once and waits for nothing.
  EXPECT_EQ(clock.now - start, 0);
  start = clock.now;
  DumpRequest(12);
  ASSERT_EQ(ProgramDump(record, DumpCheck::kIgnoreProgram), 0);
  EXPECT_EQ(record, prophet.Program(12));
  // The request's last four bytes and the 37 of the answer, 320 microseconds each.
  EXPECT_EQ(clock.now - start, (4 + 37) * kWireByteMicroseconds);
  EXPECT_EQ(SendCommand(kCommandUartMode), kAcknowledge);
}

TEST_F(SimulatedInterfaceTest, ByteLaterThanTheWindowIsATimeout) {
  SimulatedFaults faults;
  faults.answer_delay_us = kReadinessWindowMicroseconds + 1000;
  prophet.SetFaults(faults);
  DumpRequest(0);
  EXPECT_EQ(ProgramDump(record, DumpCheck::kIgnoreProgram), 1);
  // A read that may not wait takes nothing that is still on the cable.
  SimBackend impatient(prophet, {true, false}, clock);
  SetMidiBackend(&impatient);
  prophet.SetFaults({});
  DumpRequest(0);
  EXPECT_EQ(ReceiveByte(), -1);
  impatient.Flush();
  // Longer than the 320 microseconds of one byte, so the first byte of the answer has arrived by
  // the next read.
  clock.now += 400;
  EXPECT_EQ(ReceiveByte(), 0xF0);
}

TEST_F(SimulatedInterfaceTest, WritesQueueAtTheMidiRateAndAllArrive) {
  for (int n = 0; n < 100; ++n) ProgramWrite(n, prophet.Program((n + 1) % 100));
  EXPECT_GT(interface.BytesInFlight(), 3000u);  // sent at once, still on the cable
  int64_t start = clock.now;
  interface.Flush();
  // The clock is read after the writes, so the full 3699 * 320 = 1183680 microseconds here also
  // shows that queueing them took no time.
  EXPECT_EQ(clock.now - start, (3700 - 1) * kWireByteMicroseconds);
  EXPECT_EQ(prophet.ProgramWrites(), 100);
  EXPECT_EQ(prophet.Program(0), DemoProgram(1));
}

}  // namespace
