// build/tulvex against build/tulvex-p600sim through a pseudo-terminal: the real device layer end
// to end, checked against the simulator's bank and its log of the messages it received.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulator_process.h"
#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";
const std::string kSimulator = std::string(TULVEX_BINARY_DIR) + "/tulvex-p600sim";

// The simulator as a child process; its first line of output is the device to use.
class Simulator : public SimulatorProcess {
 public:
  explicit Simulator(const std::vector<std::string>& arguments)
      : SimulatorProcess(kSimulator, arguments) {}
};

std::string Temp(const std::string& name) { return testing::TempDir() + "tulvex_midi_e2e_" + name; }

std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Hex(const std::vector<int>& bytes) {
  std::string out;
  char b[4];
  for (int v : bytes) {
    std::snprintf(b, sizeof b, "%02X", v);
    out += (out.empty() ? "" : " ") + std::string(b);
  }
  return out;
}

// A bank file whose records differ from the demo bank: byte i of record n is (n * 3 + i * 5) % 16.
std::vector<std::vector<int>> WriteBankFile(const std::string& file) {
  std::vector<std::vector<int>> records(100);
  std::ofstream out(file, std::ios::binary);
  for (int n = 0; n < 100; ++n) {
    out.write("Bank name ", 10);
    for (int i = 0; i < 32; ++i) {
      records[n].push_back((n * 3 + i * 5) % 16);
      out.put(static_cast<char>(records[n].back()));
    }
  }
  return records;
}

// Opens the Receive ('r') or Upload ('u') screen from the main menu and starts it with F10.
void StartTransfer(VtermSession& session, const char* entry) {
  session.Send(entry);
  ASSERT_TRUE(session.WaitForText("Ready", 12)) << session.ScreenText();
  session.Send(keys::kF10);
}

// Esc, then Y at the quit question: the program ends with status 0.
void QuitAndExpectSuccess(VtermSession& session, int timeout_ms = 5000) {
  session.Send(keys::kEsc);
  ASSERT_TRUE(session.WaitForText("Quit The Program?", 12));
  session.Send("y");
  int status = session.WaitForExit(timeout_ms);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(MidiEndToEnd, ReceiveThenUploadThroughThePseudoTerminal) {
  std::string bank = Temp("bank.tvx"), saved = Temp("saved.tvx"), log = Temp("log.txt");
  auto records = WriteBankFile(bank);
  Simulator simulator({"--bank", bank, "--save-bank", saved, "--log", log});
  ASSERT_FALSE(simulator.path().empty());

  VtermSession session(kProgram, {"--midi", simulator.path()});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2)) << session.ScreenText();
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "r"));
  ASSERT_TRUE(session.WaitForText("All Patches Received.", 14, 30000)) << session.ScreenText();
  EXPECT_NE(session.Row(12).find("Patch 99"), std::string::npos);
  session.Send(" ");
  session.Send("u");
  ASSERT_TRUE(session.WaitForText("Upload Patches From P.C.", 0)) << session.ScreenText();
  session.Send(keys::kF10);
  ASSERT_TRUE(session.WaitForText("All Patches Uploaded.", 14, 30000)) << session.ScreenText();
  session.Send(" ");
  ASSERT_NO_FATAL_FAILURE(QuitAndExpectSuccess(session));
  // The last write may still be crossing at the MIDI rate (longer on a busy machine): the log is
  // read once it holds all 200 messages, or after five seconds.
  for (int waited = 0; waited < 5000 && Lines(log).size() < 200u; waited += 50) usleep(50'000);
  simulator.Stop();

  auto lines = Lines(log);
  ASSERT_EQ(lines.size(), 200u);
  for (int n = 0; n < 100; ++n) EXPECT_EQ(lines[n], Hex({0xF0, 0x01, 0x00, n, 0xF7})) << n;
  for (int n = 0; n < 100; ++n) {
    std::vector<int> write = {0xF0, 0x01, 0x02, n};
    write.insert(write.end(), records[n].begin(), records[n].end());
    write.push_back(0xF7);
    EXPECT_EQ(lines[100 + n], Hex(write)) << n;
  }
  std::ifstream in(saved, std::ios::binary);
  std::string stored((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(stored.size(), 4200u);
  for (int n = 0; n < 100; ++n)
    for (int i = 0; i < 32; ++i) ASSERT_EQ(stored[n * 42 + 10 + i], records[n][i]) << n << " " << i;
}

TEST(MidiEndToEnd, SilenceAtProgram37AndAVanishingInstrument) {
  Simulator simulator({"--stop-at", "37"});
  VtermSession session(kProgram, {"--midi", simulator.path()});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2));
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "r"));
  ASSERT_TRUE(session.WaitForText("Not Sys - Ex!  Error Reading Data!", 13, 30000))
      << session.ScreenText();
  session.Send(" ");
  ASSERT_TRUE(session.WaitForText("Quit", 19));

  // The instrument goes away: the device hangs up, and every exchange fails without a hang.
  simulator.Stop(SIGKILL);
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "r"));
  ASSERT_TRUE(session.WaitForText("Not Sys - Ex!  Error Reading Data!", 13, 5000))
      << session.ScreenText();
  session.Send(" ");
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "u"));
  ASSERT_TRUE(session.WaitForText("MIDI Error!  Patch Not Sent!", 13, 5000)) << session.ScreenText();
  session.Send(" ");
  ASSERT_NO_FATAL_FAILURE(QuitAndExpectSuccess(session));
}

TEST(MidiEndToEnd, DeviceThatNeverStopsSendingDoesNotHoldTheProgram) {
  // A clock byte every 100 microseconds, faster than the cable can carry: the device layer drops
  // every one, so no drain is held up and every exchange goes through.
  Simulator simulator({"--flood", "100"});
  VtermSession session(kProgram, {"--midi", simulator.path()});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2));
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "r"));
  ASSERT_TRUE(session.WaitForText("All Patches Received.", 14, 30000)) << session.ScreenText();
  session.Send(" ");
  ASSERT_NO_FATAL_FAILURE(QuitAndExpectSuccess(session, 20000));
}

TEST(MidiEndToEnd, SimulatedInstrumentInsideTheProgram) {
  VtermSession session(kProgram, {"--midi", "sim", "1"});
  ASSERT_TRUE(session.WaitForText("Welcome To The Prophet", 2));
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "u"));  // nothing received yet: the bank is empty
  ASSERT_TRUE(session.WaitForText("Empty Data Set!", 13)) << session.ScreenText();
  session.Send(" ");
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "r"));
  ASSERT_TRUE(session.WaitForText("All Patches Received.", 14, 30000)) << session.ScreenText();
  session.Send(" ");
  ASSERT_NO_FATAL_FAILURE(StartTransfer(session, "u"));
  ASSERT_TRUE(session.WaitForText("All Patches Uploaded.", 14, 30000)) << session.ScreenText();
}

TEST(MidiEndToEnd, DeviceThatCannotBeOpenedAndTheDeviceList) {
  std::string err = Temp("stderr.txt");
  int status = std::system((kProgram + " --midi /nonexistent/midi 2> " + err + " < /dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  auto lines = Lines(err);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "tulvex: cannot open MIDI device /nonexistent/midi: not found");
  status = std::system((kProgram + " --list-midi > " + err).c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(Lines(err).empty());
}

}  // namespace
