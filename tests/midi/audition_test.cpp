// AuditionPatch over a scripted instrument: the byte sequence with its drains, the note box,
// and every way it fails.
#include "screens/editor/patch_audition.h"
#include "midi/audition.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/editor/prophet_box.h"
#include "screens/editor/editor_fixture.h"
#include "support/scripted_backend.h"

namespace {

// The window and the form's box are drawn before each test, so a test can see what the note box
// covers and whether it comes back. The scripted instrument records what is written and read, and
// the terminal keeps a frame for each key taken.
class AuditionTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // A name in the first slot is what makes the bank count as loaded; EmptyBankSendsNothing
    // blanks it again.
    SetName(0, "BANK");
    // Patch 12 holds 0 to 15 twice. The values stay below 16, as each record byte carries four
    // bits.
    for (int i = 0; i < 32; ++i) PatchBank.records[12][i] = static_cast<uint8_t>(i % 16);
    SetMidiBackend(&instrument);
    ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
    DrawProphetBox();
  }
  // A whole dump of 37 bytes: four of header, 32 values and the end byte. The values count up from
  // first and wrap at 16, so Dump(0, 9) carries 9, 10 and so on to 15, then 0.
  static std::vector<int> Dump(int program, int first) {
    std::vector<int> dump = {0xF0, 0x01, 0x02, program};
    for (int i = 0; i < 32; ++i) dump.push_back((first + i) % 16);
    dump.push_back(0xF7);
    return dump;
  }
  ScriptedBackend instrument;
};

// The flag in an event is false for a byte sent to the instrument and true for one read from it.
// Keeping both in one list lets a test check how they interleave.
void AddWritten(std::vector<MidiEvent>& events, std::initializer_list<int> bytes) {
  for (int b : bytes) events.push_back({false, b});
}
void AddRead(std::vector<MidiEvent>& events, int count, int byte = 0xFE) {
  for (int i = 0; i < count; ++i) events.push_back({true, byte});
}
// A write of program 0, the place the audition borrows. It has the same 37-byte form as a dump.
void AddProgramWrite(std::vector<MidiEvent>& events, const std::vector<int>& record) {
  AddWritten(events, {0xF0, 0x01, 0x02, 0x00});
  for (int b : record) events.push_back({false, b});
  AddWritten(events, {0xF7});
}

TEST_F(AuditionTest, CompleteAuditionOfPatch12SendsTheSequenceWithItsDrains) {
  std::vector<int> answer = Dump(0, 9);
  answer.push_back(0xFE);  // stale bytes behind the dump: the first drain takes them
  answer.push_back(0xFE);
  instrument.AnswerDumpRequestWith(answer);
  instrument.ChatterAfterRequest();
  // Pressed before the run, so the key lies ready when the audition waits for one during the note.
  terminal.Press(key::ForCharacter('x'));
  ASSERT_TRUE(Run([] { AuditionPatch(12); }));

  std::vector<MidiEvent> expected;
  AddWritten(expected, {0xF0, 0x01, 0x00, 0x00, 0xF7});
  for (int b : Dump(0, 9)) expected.push_back({true, b});
  AddRead(expected, 2);
  std::vector<int> record12, saved;
  for (int i = 0; i < 32; ++i) {
    record12.push_back(i % 16);
    saved.push_back((9 + i) % 16);
  }
  // Patch 12 overwrites program 0, whose own content was read just before and is written back at
  // the end.
  AddProgramWrite(expected, record12);
  // The chatter brings one byte for each byte sent, so this drain reads 37 and the one after each
  // two-byte program change reads 2.
  AddRead(expected, 37);
  // Program change to 99 and then back to 0, where the patch now lies.
  AddWritten(expected, {0xC0, 0x63});
  AddRead(expected, 2);
  AddWritten(expected, {0xC0, 0x00});
  AddRead(expected, 2);
  // Note 60 at velocity 64. No read is expected after it.
  AddWritten(expected, {0x90, 0x3C, 0x40});
  // The note offs and the restoring write follow without a drain.
  for (int i = 0; i < 5; ++i) AddWritten(expected, {0x80, 0x3C, 0x00});
  AddProgramWrite(expected, saved);
  EXPECT_EQ(instrument.events(), expected);

  // While the note sounds the box says so; afterwards the form's box is back.
  ASSERT_EQ(terminal.frames().size(), 1u);
  // The frame was taken when the key was, so it shows the screen while the note sounded.
  const ui::ScreenImage& during = terminal.frames()[0];
  EXPECT_EQ(Text(during, ScreenRow(9), ScreenColumn(31), 16),
            "\xC4\xC4\xC4\xC4" "Audition" "\xC4\xC4\xC4\xC4");
  EXPECT_EQ(Attribute(during, ScreenRow(9), ScreenColumn(31)), 31);
  EXPECT_EQ(Text(during, ScreenRow(10), ScreenColumn(31), 16), " Hit Any Key... ");
  // 159 is 31 + 128: the colours of the box with the blink bit set.
  EXPECT_EQ(Attribute(during, ScreenRow(10), ScreenColumn(31)), 159);
  EXPECT_EQ(Text(during, ScreenRow(11), ScreenColumn(31), 16), std::string(16, '\xC4'));
  EXPECT_EQ(Text(ScreenRow(10), ScreenColumn(31), 16), "\xBA Prophet  600 \xBA");
  EXPECT_EQ(Attribute(ScreenRow(10), ScreenColumn(31)), 52);
  EXPECT_EQ(Text(ScreenRow(9), ScreenColumn(31), 2), "\xC9\xCD");
  EXPECT_EQ(Text(ScreenRow(11), ScreenColumn(46), 1), "\xBC");
}

TEST_F(AuditionTest, ChannelGoesIntoEveryChannelMessage) {
  instrument.AnswerDumpRequestWith(Dump(0, 0));
  SetAuditionChannel(3);
  terminal.Press(key::kEnter);
  ASSERT_TRUE(Run([] { AuditionPatch(12); }));
  // Channels run from 1 to 16.
  SetAuditionChannel(17);  // refused: the channel stays
  EXPECT_EQ(AuditionChannel(), 3);
  // The channel outlives the test, so it goes back to 1 for the others.
  SetAuditionChannel(1);
  const std::vector<int>& w = instrument.written;
  // After the request and the write of program 0: the program changes and the note on channel 3.
  ASSERT_GE(w.size(), 5u + 37 + 7 + 15);
  // Bytes 0 to 41 are the request (5) and the write (37). The next seven are two program changes
  // and the note on, and channel 3 appears as 2 in the low four bits of their status bytes.
  EXPECT_EQ(std::vector<int>(w.begin() + 42, w.begin() + 49),
            (std::vector<int>{0xC2, 0x63, 0xC2, 0x00, 0x92, 0x3C, 0x40}));
  // The five note offs start at 49 = 42 + 7, three bytes each; the status byte is the one that
  // carries the channel.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w[49 + 3 * i], 0x82) << i;
}

// The buffer for the saved program is kept between auditions. The first fills it with 3, 4, 5 and
// so on; the second answer has two values, so the other 30 of the restoring write come from the
// first.
TEST_F(AuditionTest, ShortAnswerKeepsTheRestOfTheEarlierDump) {
  instrument.AnswerDumpRequestWith(Dump(0, 3));
  terminal.Press(key::kEnter);
  ASSERT_TRUE(Run([] { AuditionPatch(12); }));
  // A fresh instrument, so its record of written bytes starts empty.
  ScriptedBackend second;
  SetMidiBackend(&second);
  second.AnswerDumpRequestWith({0xF0, 0x01, 0x02, 0x00, 0x0A, 0x0B, 0xF7});
  terminal.Press(key::kEnter);
  ASSERT_TRUE(Run([] { AuditionPatch(12); }));
  const std::vector<int>& w = second.written;
  ASSERT_GE(w.size(), 37u);
  // The last 33 bytes are the 32 values and the end byte, which is left out.
  std::vector<int> restoring(w.end() - 33, w.end() - 1);
  std::vector<int> expected = {0x0A, 0x0B};
  for (int i = 2; i < 32; ++i) expected.push_back((3 + i) % 16);
  EXPECT_EQ(restoring, expected);
}

struct FailureCase {
  const char* what;
  std::vector<int> answer;
};

TEST_F(AuditionTest, BadOrMissingAnswerShowsNotSysExAndSendsOnlyTheRequest) {
  std::vector<int> too_long = Dump(0, 0);
  // Put in before the end byte, so the dump is well formed but one value too long.
  too_long.insert(too_long.end() - 1, 0x01);
  const FailureCase cases[] = {
      {"no answer", {}},
      {"answer for program 5", Dump(5, 0)},
      {"answer not starting with 0xF0", {0x01, 0x02, 0x00, 0x00, 0xF7}},
      {"33 payload bytes", too_long},
  };
  for (const FailureCase& c : cases) {
    ScriptedBackend instrument_for_case;
    instrument_for_case.AnswerDumpRequestWith(c.answer);
    SetMidiBackend(&instrument_for_case);
    // Frames add up over the cases, so each case counts from where it began.
    size_t before = terminal.frames().size();
    terminal.Press(key::kEnter);
    ASSERT_TRUE(Run([] { AuditionPatch(12); })) << c.what;
    // The answer is judged before anything is changed in the instrument, so a failure leaves
    // nothing to restore.
    EXPECT_EQ(instrument_for_case.written, (std::vector<int>{0xF0, 0x01, 0x00, 0x00, 0xF7}))
        << c.what;
    ASSERT_EQ(terminal.frames().size(), before + 1) << c.what;
    // The error box below row 9, column 21 of the window.
    EXPECT_EQ(Text(terminal.frames().back(), ScreenRow(9) + 3, ScreenColumn(21) + 2, 34),
              "Not Sys - Ex!  Error Reading Data!")
        << c.what;
  }
}

// The record of patch 12 is still filled; the blank name alone makes the set empty. The check
// comes before the request, so not even that is sent.
TEST_F(AuditionTest, EmptyBankSendsNothing) {
  SetName(0, "   ");
  terminal.Press(key::kEnter);
  ASSERT_TRUE(Run([] { AuditionPatch(12); }));
  EXPECT_TRUE(instrument.written.empty());
  ASSERT_EQ(terminal.frames().size(), 1u);
  EXPECT_EQ(Text(terminal.frames()[0], ScreenRow(9) + 3, ScreenColumn(21) + 2, 34),
            "  Empty Data Set!  Load Data ...  ");
}

// A global because the handler is a plain function and cannot capture a counter.
int help_calls = 0;
void CountHelp() { ++help_calls; }

TEST_F(AuditionTest, HelpDuringTheNoteKeepsItSounding) {
  instrument.AnswerDumpRequestWith(Dump(0, 0));
  ui::SetHelpHandler(CountHelp, key::kF1);
  help_calls = 0;
  // F1 goes to the help handler and does not end the wait; Enter does.
  terminal.Press({key::kF1, key::kEnter});
  ASSERT_TRUE(Run([] { AuditionPatch(12); }));
  EXPECT_EQ(help_calls, 1);
  // Both keys were taken at the wait while the note sounded.
  ASSERT_EQ(terminal.frames().size(), 2u);
  EXPECT_EQ(Text(terminal.frames()[1], ScreenRow(10), ScreenColumn(31), 16), " Hit Any Key... ");
  const std::vector<int>& w = instrument.written;
  // Counted from the end: the restoring write takes the last 37 bytes and the five note offs the
  // 15 before it, hence 52.
  EXPECT_EQ(std::vector<int>(w.end() - 52, w.end() - 37),
            (std::vector<int>{0x80, 0x3C, 0, 0x80, 0x3C, 0, 0x80, 0x3C, 0, 0x80, 0x3C, 0, 0x80,
                              0x3C, 0}));
}

}  // namespace
