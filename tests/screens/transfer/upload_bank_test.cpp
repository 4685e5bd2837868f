// The Upload screen against the simulated instrument.
#include "screens/transfer/upload_bank.h"

#include <algorithm>

#include "screens/transfer/receive_bank.h"
#include "screens/transfer/midi_screen_fixture.h"
#include "midi/backends/device_backend.h"
#include "support/scripted_backend.h"

namespace {

using UploadBankTest = MidiScreenTest;

TEST_F(UploadBankTest, EveryKeyButF10LeavesAndSendsNothing) {
  FillBankWithMarkers();
  for (int k : {key::kEsc, key::kEnter, key::ForCharacter('u'), key::kF1}) {
    SCOPED_TRACE(k);
    terminal.Press(k);
    if (k == key::kF1) terminal.Press(key::kEsc);
    EXPECT_TRUE(Run(UploadBank));
    const ui::ScreenImage& ready = terminal.frames().back();
    EXPECT_EQ(At(ready, 11, 36, 5), "Ready");
    EXPECT_NE(Text(ready, 0, 0, 80).find("<<< Upload Patches From P.C. To Prophet 600 >>>"),
              std::string::npos);
    EXPECT_EQ(Text(ready, 24, 14, 54), "[ F1 - Help ]  [ F10-Upload ]  [ All Other Keys Exit ]");
  }
  EXPECT_EQ(help_shown, 1);
  interface.Flush();
  EXPECT_TRUE(messages.empty());
}

TEST_F(UploadBankTest, EmptyBankSendsNothing) {
  PatchBank.records[5].fill(3);
  for (const char* name : {"", "          "}) {
    SCOPED_TRACE(name);
    PatchBank.names[0] = {};
    for (int i = 0; name[i] != '\0'; ++i) PatchBank.names[0][i] = name[i];
    terminal.Press({key::kF10, key::kEnter});
    EXPECT_TRUE(Run(UploadBank));
    EXPECT_NE(Text(terminal.frames().back(), kErrorTextRow, 0, 80).find("  Empty Data Set!  Load Data ...  "),
              std::string::npos);
  }
  interface.Flush();
  EXPECT_TRUE(messages.empty());
}

TEST_F(UploadBankTest, UploadAfterReceiveSendsBackByteForByte) {
  terminal.Press({key::kF10, key::kEnter});
  ASSERT_TRUE(Run(ReceiveBank));
  // A second instrument, all programs zero, takes the upload.
  SimulatedProphet other;
  for (int n = 0; n < kPatchCount; ++n) other.Program(n).fill(0);
  SimBackend to_other(other, {false, false});
  // A stale answer waiting, thrown away by the drain.
  const uint8_t request[] = {0xF0, 0x01, 0x00, 0x05, 0xF7};
  to_other.Write(request, 0);
  ASSERT_TRUE(to_other.ByteWaiting());
  std::vector<std::vector<uint8_t>> received;
  other.SetMessageObserver([&](std::span<const uint8_t> m) { received.emplace_back(m.begin(), m.end()); });
  SetMidiBackend(&to_other);
  terminal.Press({key::kF10, key::kEnter});
  EXPECT_TRUE(Run(UploadBank));
  const ui::ScreenImage& done = terminal.frames().back();
  EXPECT_EQ(At(done, 9, 30, 20), "Uploading Patches...");
  EXPECT_EQ(At(done, 11, 36, 8), "Patch 99");
  EXPECT_EQ(At(done, 13, 29, 21), "All Patches Uploaded.");
  EXPECT_EQ(At(done, 22, 27, 26), "Hit Any Key To Continue...");
  ASSERT_EQ(received.size(), 100u);
  for (int n = 0; n < kPatchCount; ++n) {
    std::vector<uint8_t> expected = {0xF0, 0x01, 0x02, static_cast<uint8_t>(n)};
    expected.insert(expected.end(), prophet.Program(n).begin(), prophet.Program(n).end());
    expected.push_back(0xF7);
    EXPECT_EQ(received[n], expected) << n;
    EXPECT_EQ(other.Program(n), prophet.Program(n));
  }
}

// A bank of a few patches (a short file, a .json of three) leaves the instrument's other
// programs as they were: only the patches that hold data are sent, each into its own program.
TEST_F(UploadBankTest, OnlyThePatchesThatHoldDataAreSent) {
  const std::vector<int> held_cases[] = {{0, 1, 2}, {0, 5, 99}};
  for (const std::vector<int>& held : held_cases) {
    SCOPED_TRACE(held.back());
    PatchBank = {};
    for (int n : held) {
      PatchBank.names[n] = {'P', 'a', 't', 'c', 'h', ' ', ' ', ' ', ' ', ' ', '\0'};
      PatchBank.records[n].fill(static_cast<uint8_t>(n % 16));
    }
    SimulatedProphet other;  // holds the demo bank
    SimBackend to_other(other, {false, false});
    std::vector<std::vector<uint8_t>> received;
    other.SetMessageObserver([&](std::span<const uint8_t> m) { received.emplace_back(m.begin(), m.end()); });
    SetMidiBackend(&to_other);
    terminal.Press({key::kF10, key::kEnter});
    EXPECT_TRUE(Run(UploadBank));
    const ui::ScreenImage& done = terminal.frames().back();
    EXPECT_EQ(At(done, 11, 36, 8), "Patch " + std::to_string(held.back()) + (held.back() < 10 ? " " : ""));
    EXPECT_EQ(At(done, 13, 29, 21), "All Patches Uploaded.");
    ASSERT_EQ(received.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(received[i][3], held[i]);
    for (int n = 0; n < kPatchCount; ++n) {
      bool sent = std::find(held.begin(), held.end(), n) != held.end();
      EXPECT_EQ(other.Program(n), sent ? PatchBank.records[n] : DemoProgram(n)) << n;
    }
    SetMidiBackend(nullptr);
  }
}

TEST_F(UploadBankTest, NoInterfaceShowsTheMidiErrorAtPatchZero) {
  FillBankWithMarkers();
  SetMidiBackend(nullptr);
  terminal.Press({key::kF10, key::kEnter});
  EXPECT_TRUE(Run(UploadBank));
  ASSERT_EQ(terminal.frames().size(), 2u);  // Ready, then the error box: no "Hit Any Key" wait
  const ui::ScreenImage& error = terminal.frames()[1];
  EXPECT_NE(Text(error, kErrorTextRow, 0, 80).find("   MIDI Error!  Patch Not Sent!   "), std::string::npos);
  EXPECT_EQ(Text(error, 14, 0, 80).find("All Patches"), std::string::npos);
}

TEST_F(UploadBankTest, InterfaceThatStopsTakingBytesStopsTheUploadThere) {
  FillBankWithMarkers();
  ScriptedBackend stalling;
  stalling.writes_before_busy = 5 * 37 + 10;  // the 11th byte of program 5 is refused
  SetMidiBackend(&stalling);
  terminal.Press({key::kF10, key::kEnter});
  EXPECT_TRUE(Run(UploadBank));
  const ui::ScreenImage& error = terminal.frames().back();
  EXPECT_NE(Text(error, kErrorTextRow, 0, 80).find("MIDI Error!  Patch Not Sent!"), std::string::npos);
  EXPECT_EQ(stalling.written.size(), 5u * 37 + 10);
  // The drain before the first write (one look), then one failed wait: nothing is tried after
  // the refusal.
  EXPECT_EQ(stalling.looks, 1 + 5 * 37 + 10 + 16);
}

TEST_F(UploadBankTest, DeviceThatFailsEveryWriteIsAnUploadError) {
  FillBankWithMarkers();
  std::string reason;
  auto full = DeviceBackend::Open("/dev/full", reason);
  ASSERT_TRUE(full) << reason;
  SetMidiBackend(full.get());
  terminal.Press({key::kF10, key::kEnter});
  EXPECT_TRUE(Run(UploadBank));
  const ui::ScreenImage& error = terminal.frames().back();
  EXPECT_NE(Text(error, kErrorTextRow, 0, 80).find("MIDI Error!  Patch Not Sent!"), std::string::npos);
}

}  // namespace
