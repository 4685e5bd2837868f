// The Receive screen against the simulated instrument.
#include "screens/transfer/receive_bank.h"

#include "screens/transfer/midi_screen_fixture.h"

namespace {

using ReceiveBankTest = MidiScreenTest;

TEST_F(ReceiveBankTest, ReadyScreenAndEveryKeyButF10Leaves) {
  for (int k : {key::kEsc, key::kEnter, key::ForCharacter('a'), key::kF9, key::kF1}) {
    SCOPED_TRACE(k);
    auto before = ui::SaveScreen();
    terminal.Press(k);
    if (k == key::kF1) terminal.Press(key::kEsc);  // help, then the screen still waits
    EXPECT_TRUE(Run(ReceiveBank));
    const ui::ScreenImage& ready = terminal.frames().back();
    EXPECT_EQ(At(ready, 11, 36, 5), "Ready");
    EXPECT_EQ(ready.cells[12][37].attribute, 79);
    EXPECT_NE(Text(ready, 0, 0, 80).find("<<< Receive Patches From Prophet 600 To P.C. >>>"),
              std::string::npos);
    EXPECT_EQ(Text(ready, 24, 14, 53), "[ F1-Help ]  [ F10-Receive ]  [ All Other Keys Exit ]");
    EXPECT_EQ(ready.cells[24][14].attribute, 78);
    EXPECT_EQ(Screen().cells, before->image.cells);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(BankIsEmpty());
  }
  EXPECT_EQ(help_shown, 1);
}

TEST_F(ReceiveBankTest, FullReceiveFillsTheBankAndNamesThePatches) {
  FillBankWithMarkers();
  terminal.Press({key::kF10, key::kEnter});
  EXPECT_TRUE(Run(ReceiveBank));
  ASSERT_EQ(terminal.frames().size(), 2u);
  const ui::ScreenImage& done = terminal.frames()[1];
  EXPECT_EQ(At(done, 9, 30, 20), "Receiving Patches...");
  EXPECT_EQ(At(done, 11, 36, 8), "Patch 99");
  EXPECT_EQ(done.cells[12][37].attribute, 31);
  EXPECT_EQ(At(done, 13, 29, 21), "All Patches Received.");
  EXPECT_EQ(At(done, 22, 27, 26), "Hit Any Key To Continue...");
  EXPECT_EQ(At(done, 11, 30, 5), "     ");  // "Ready" cleared
  for (int n = 0; n < kPatchCount; ++n) EXPECT_EQ(PatchBank.records[n], prophet.Program(n)) << n;
  EXPECT_EQ(Name(0), "Patch   0 ");
  EXPECT_EQ(Name(7), "Patch   7 ");
  EXPECT_EQ(Name(42), "Patch  42 ");
  EXPECT_EQ(Name(99), "Patch  99 ");
  EXPECT_EQ(PatchBank.names[99][10], '\0');
  ASSERT_EQ(messages.size(), 100u);
  for (int n = 0; n < kPatchCount; ++n)
    EXPECT_EQ(messages[n], (std::vector<uint8_t>{0xF0, 0x01, 0x00, static_cast<uint8_t>(n), 0xF7}));
}

struct FaultCase {
  const char* name;
  SimulatedFaults faults;
  int failing_program;  // -1: the receive completes
  int changed_bytes;    // of each record
};

TEST_F(ReceiveBankTest, InstrumentFaults) {
  SimulatedFaults stop37;
  stop37.stop_from_program = 37;
  SimulatedFaults other_number;
  other_number.program_offset = 1;
  SimulatedFaults short_dump;
  short_dump.dump_length = 20;
  SimulatedFaults long_dump;
  long_dump.dump_length = 33;
  SimulatedFaults bad_start;
  bad_start.bad_first_byte = true;
  const FaultCase cases[] = {
      {"stops answering at program 37", stop37, 37, 32},
      {"another program number is stored as the one asked for", other_number, -1, 32},
      {"a 20-byte dump changes the first 20 bytes", short_dump, -1, 20},
      {"33 payload bytes are a read error", long_dump, 0, 32},
      {"a first byte other than 0xF0 is a read error", bad_start, 0, 32},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillBankWithMarkers();
    prophet.SetFaults(c.faults);
    terminal.Press({key::kF10, key::kEnter});
    size_t first_frame = terminal.frames().size();
    EXPECT_TRUE(Run(ReceiveBank));
    ASSERT_EQ(terminal.frames().size(), first_frame + 2);
    const ui::ScreenImage& last = terminal.frames().back();
    int complete = c.failing_program < 0 ? kPatchCount : c.failing_program;
    if (c.failing_program >= 0) {
      // The error box over the progress line; no "Hit Any Key" wait afterwards.
      std::string progress = "Patch " + std::to_string(c.failing_program) + " ";
      EXPECT_EQ(spy.progress.substr(0, progress.size()), progress);
      EXPECT_NE(Text(last, kErrorTextRow, 0, 80).find("Not Sys - Ex!  Error Reading Data!"), std::string::npos);
      EXPECT_EQ(Name(c.failing_program).substr(0, 5), "Patch");
      if (c.failing_program + 1 < kPatchCount) {
        EXPECT_EQ(Name(c.failing_program + 1), "Old name  ");
      }
    } else {
      EXPECT_EQ(At(last, 13, 29, 21), "All Patches Received.");
    }
    for (int n = 0; n < complete; ++n) {
      for (int i = 0; i < kRecordSize; ++i) {
        int expected = i < c.changed_bytes ? prophet.Program(n)[i] : 0x0A;
        ASSERT_EQ(PatchBank.records[n][i], expected) << n << " " << i;
      }
    }
    if (c.failing_program >= 0 && !c.faults.bad_first_byte && c.faults.dump_length <= 32) {
      PatchRecord untouched;
      untouched.fill(0x0A);
      EXPECT_EQ(PatchBank.records[c.failing_program], untouched);
    }
  }
}

TEST_F(ReceiveBankTest, NoInterfaceFailsAtOnceYetTheBankCountsAsLoaded) {
  NoneBackend none;
  ProgressSpy none_spy(none, kProgressRow, kProgressColumn, kProgressLength);
  SetMidiBackend(&none_spy);
  terminal.Press({key::kF10, key::kEnter});
  EXPECT_TRUE(Run(ReceiveBank));
  ASSERT_EQ(terminal.frames().size(), 2u);
  EXPECT_EQ(none_spy.progress, "");  // not one byte went out
  EXPECT_NE(Text(terminal.frames()[1], kErrorTextRow, 0, 80).find("Not Sys - Ex!"), std::string::npos);
  EXPECT_FALSE(BankIsEmpty());
  EXPECT_EQ(Name(0), "Patch   0 ");
  EXPECT_EQ(PatchBank.records[0], PatchRecord{});
  EXPECT_TRUE(PatchBank.names[1][0] == '\0');
}

}  // namespace
