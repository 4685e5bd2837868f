// F8's safeguards on the headless terminal with the simulated instrument: what the programs hold
// now by the newest snapshot (or that nobody knows), a snapshot taken first with S, and the
// programs received again after the send.
#include <gtest/gtest.h>

#include "screens/library/browser_fixture.h"
#include "ui/key_codes.h"

namespace {

class SendCheckTest : public BrowserTest {
 protected:
  // The first frame from the `from`th on that shows `text` on some row (-1: none).
  int FrameShowing(const std::string& text, size_t from = 0) const {
    for (size_t f = from; f < terminal.frames().size(); ++f)
      for (int row = 0; row < 25; ++row)
        if (ui::RowText(terminal.frames()[f], row).find(text) != std::string::npos)
          return static_cast<int>(f);
    return -1;
  }
  // Marks the first two sounds (BASS 1, BASS 2) and sends them from program 50.
  void SendTwoFrom50() {
    terminal.Press({key::kTab, key::kTab, key::kF8});
    terminal.Type("50");
    terminal.Press(key::kEnter);
  }
  PatchRecord Filled(uint8_t value) {
    PatchRecord record;
    record.fill(value);
    return record;
  }
};

TEST_F(SendCheckTest, WithoutASnapshotNobodyKnowsAndTheSendIsVerified) {
  MakeFamilies();
  SendTwoFrom50();
  terminal.Type("y");
  EXPECT_FALSE(RunBrowser());
  EXPECT_GE(FrameShowing("Programs 50-51 Now Hold: unknown: no snapshot"), 0);
  EXPECT_GE(FrameShowing("S: Take A Snapshot Of The Instrument First"), 0);
  EXPECT_GE(FrameShowing("Programs 50-51 Will Be Overwritten! Are You Sure? [y,N]:"), 0);
  EXPECT_NE(Status().find("2 sounds sent: Programs 50-51, verified 2 of 2"), std::string::npos)
      << Status();
  // Asked for again after the writes: two requests.
  EXPECT_EQ(prophet.DumpRequests(), 2);
}

TEST_F(SendCheckTest, SReceivesASnapshotAndShowsWhatTheProgramsHoldBeforeTheQuestion) {
  MakeFamilies();
  library::SoundRow pad = library->Search("pad 3", 1).rows.at(0);
  for (int n = 0; n < kPatchCount; ++n) prophet.Program(n) = Filled(0x01);
  prophet.Program(51) = pad.record;
  SendTwoFrom50();
  terminal.Type("s");
  terminal.Type("n");
  EXPECT_FALSE(RunBrowser());
  std::string error;
  ASSERT_EQ(library->Snapshots(error).size(), 1u) << error;
  EXPECT_EQ(prophet.DumpRequests(), 100);
  EXPECT_EQ(prophet.ProgramWrites(), 0);  // answered no: nothing sent
  // After the snapshot: the newest snapshot's sounds, PAD 3 under its library name.
  int after = FrameShowing("Programs 50-51 Now Hold, By Snapshot 1 Of ");
  ASSERT_GE(after, 0);
  // Program 50 holds the sound of 98 programs, named after the first of them.
  library::HistoryEntry held = library->History(50, error).at(0);
  EXPECT_EQ(held.name, "Patch   0 ");
  EXPECT_EQ(FrameShowing(" 50 " + held.short_id + " Patch   0 ", static_cast<size_t>(after)), after);
  EXPECT_EQ(FrameShowing(" 51 " + pad.short_id + " PAD 3     ", static_cast<size_t>(after)), after);
  EXPECT_LT(FrameShowing("Programs 50-51 Now Hold: unknown: no snapshot"), after);
}

TEST_F(SendCheckTest, AnInstrumentThatDoesNotHoldWhatWasSentIsNamed) {
  MakeFamilies();
  SimulatedFaults short_dumps;
  short_dumps.dump_length = 31;
  prophet.SetFaults(short_dumps);
  SendTwoFrom50();
  terminal.Type("y");
  terminal.Press(key::kEnter);  // the error box
  EXPECT_FALSE(RunBrowser());
  EXPECT_GE(FrameShowing("verified 0 of 2: programs 50, 51 differ"), 0);
  EXPECT_NE(Status().find("2 sounds sent: Programs 50-51, verified 0 of 2: programs 50, 51 differ"),
            std::string::npos)
      << Status();
}

TEST_F(SendCheckTest, NEnterAndEscSendNothing) {
  MakeFamilies();
  for (int key_code : {static_cast<int>('n'), key::kEnter, key::kEsc}) {
    SCOPED_TRACE(key_code);
    SendTwoFrom50();
    if (key_code == 'n') terminal.Type("n");
    else terminal.Press(key_code);
    EXPECT_FALSE(RunBrowser());
    EXPECT_EQ(prophet.ProgramWrites(), 0);
    EXPECT_EQ(prophet.DumpRequests(), 0);
  }
}

}  // namespace
