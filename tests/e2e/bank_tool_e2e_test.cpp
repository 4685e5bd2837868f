// build/tulvex-bank as a user runs it: its exit statuses and messages, the files it writes, and
// receive and upload against build/tulvex-p600sim through a pseudo-terminal, checked against the
// simulator's bank and its log of the messages it received.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "simulator_process.h"
#include "tool_run.h"
#include "support/bank_format_lists.h"

namespace {

const std::string kTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-bank";
const std::string kSimulator = std::string(TULVEX_BINARY_DIR) + "/tulvex-p600sim";

class BankToolTest : public ScratchFolderTest {
 protected:
  // tulvex-bank with these arguments, in the scratch directory, its output kept; standard input
  // from the file `input` (else the test's own). A run that has not ended after 20 s is killed
  // and gives status -1.
  ToolRun Tool(const std::vector<std::string>& arguments, const std::string& input = "") const {
    return RunTool(kTool, arguments, directory_, input);
  }

  // A .TVX bank: patch n named "Bank n" padded with blanks, record byte i = (n * 3 + i * 5) % 16.
  Bytes MakeBank(const std::string& name) const {
    Bytes bank;
    for (int n = 0; n < 100; ++n) {
      char text[16];
      std::snprintf(text, sizeof text, "Bank %-5d", n);
      bank.insert(bank.end(), text, text + 10);
      for (int i = 0; i < 32; ++i) bank.push_back(static_cast<uint8_t>((n * 3 + i * 5) % 16));
    }
    WriteBytes(Path(name), bank);
    return bank;
  }

};

Bytes Record(const Bytes& tvx, int n) {
  return Bytes(tvx.begin() + n * 42 + 10, tvx.begin() + n * 42 + 42);
}
std::string Name(const Bytes& tvx, int n) {
  return std::string(tvx.begin() + n * 42, tvx.begin() + n * 42 + 10);
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  char hex[4];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    text += (text.empty() ? "" : " ") + std::string(hex);
  }
  return text;
}

std::string WriteMessage(int program, const Bytes& record) {
  Bytes message{0xF0, 0x01, 0x02, static_cast<uint8_t>(program)};
  message.insert(message.end(), record.begin(), record.end());
  message.push_back(0xF7);
  return Hex(message);
}

// The simulator's log once it holds `count` lines (it takes the bytes at the MIDI rate).
std::vector<std::string> LogLines(const std::string& log, size_t count) {
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 500; ++attempt) {
    lines.clear();
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return lines;
}

TEST_F(BankToolTest, ReceiveWritesTheSimulatorsBankInAnyFormat) {
  Bytes bank = MakeBank("instrument.TVX");
  SimulatorProcess simulator(kSimulator, {"--bank", Path("instrument.TVX")});
  ASSERT_FALSE(simulator.path().empty());

  ToolRun run = Tool({"receive", "--midi", simulator.path(), "--delay", "500", "received.TVX"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("tulvex-bank: received 100 programs into received.TVX in ", 0), 0u)
      << run.err;  // one line: standard error is no terminal here
  Bytes received = ReadBytes(Path("received.TVX"));
  ASSERT_EQ(received.size(), 4200u);
  for (int n = 0; n < 100; ++n) {
    EXPECT_EQ(Record(received, n), Record(bank, n)) << n;
    char name[16];
    std::snprintf(name, sizeof name, "Patch %3d ", n);
    EXPECT_EQ(Name(received, n), name);
  }

  // The received bank as .syx is the 100 messages an upload sends.
  ASSERT_EQ(Tool({"convert", "received.TVX", "received.syx"}).status, 0);
  std::string syx = Hex(ReadBytes(Path("received.syx")));
  std::string expected;
  for (int n = 0; n < 100; ++n) expected += (n ? " " : "") + WriteMessage(n, Record(bank, n));
  EXPECT_EQ(syx, expected);

}

// --names-from, against the instrument simulated inside the program: a received program takes
// the name of the first patch of the bank whose record is the same, else the generated one.
TEST_F(BankToolTest, ReceiveTakesNamesFromABankWithTheSameRecords) {
  ASSERT_EQ(Tool({"receive", "--midi", "sim", "demo.json"}).status, 0);
  ASSERT_EQ(Tool({"set", "demo.json", "5", "--name", "Brass"}).status, 0);
  ASSERT_EQ(Tool({"set", "demo.json", "6", "glide=15", "mixer=63", "--name", "Changed"}).status, 0);
  ToolRun run = Tool({"receive", "--midi", "sim", "--names-from", "demo.json", "named.TVX"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Tool({"convert", "demo.json", "demo.TVX"}).status, 0);
  Bytes demo = ReadBytes(Path("demo.TVX")), named = ReadBytes(Path("named.TVX"));
  ASSERT_EQ(named.size(), 4200u);
  EXPECT_EQ(Name(named, 5), "Brass     ");
  EXPECT_EQ(Name(named, 6), "Patch   6 ");  // its record in demo.json was changed
  for (int n = 0; n < 100; ++n) {
    if (n == 6) continue;
    EXPECT_EQ(Record(named, n), Record(demo, n)) << n;
  }
}

// On a terminal the bar is one line redrawn in place, never as wide as the terminal (whose last
// column would wrap it), and it ends full at 100 of 100.
TEST_F(BankToolTest, ReceiveShowsAProgressBarThatFitsTheTerminal) {
  for (unsigned short columns : {80, 40, 20}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = columns;
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(master);
      if (chdir(directory_.c_str()) != 0) _exit(126);
      dup2(slave, 2);
      execl(kTool.c_str(), kTool.c_str(), "receive", "--midi", "sim", "bar.TVX", nullptr);
      _exit(127);
    }
    close(slave);
    std::string seen;
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) seen.append(buffer, got);
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The bar's drawings, one after the other, then the closing line.
    size_t end_of_bar = seen.find("\r\n");  // the terminal turns the line end into CR LF
    ASSERT_NE(end_of_bar, std::string::npos) << seen;
    std::vector<std::string> drawings;
    for (size_t at = 0; at < end_of_bar;) {
      ASSERT_EQ(seen[at], '\r') << seen;
      size_t next = seen.find('\r', at + 1);
      drawings.push_back(seen.substr(at + 1, std::min(next, end_of_bar) - at - 1));
      at = std::min(next, end_of_bar);
    }
    ASSERT_EQ(drawings.size(), 101u);  // programs 1 to 100, then the full bar
    for (const std::string& drawing : drawings) EXPECT_LT(drawing.size(), columns) << drawing;
    if (columns == 80) {
      EXPECT_EQ(drawings.front(),
                "receiving program   1 of 100 [........................] 0:00 elapsed, -:-- left");
      EXPECT_EQ(drawings.back().rfind("receiving program 100 of 100 [########################] ", 0),
                0u)
          << drawings.back();
    } else if (columns == 40) {
      EXPECT_EQ(drawings.front().rfind("receiving program   1 of 100 [", 0), 0u) << drawings.front();
      EXPECT_EQ(drawings.back(), "receiving program 100 of 100 [########]");
    } else {
      EXPECT_EQ(drawings.front(), "  1/100 [.........]");
      EXPECT_EQ(drawings.back(), "100/100 [#########]");
    }
    EXPECT_EQ(seen.find('\n', end_of_bar + 2), seen.size() - 1);  // one closing line
    EXPECT_NE(seen.find("tulvex-bank: received 100 programs into bar.TVX in "), std::string::npos);
  }
}

TEST_F(BankToolTest, ReceiveFromAnInstrumentThatStopsAnsweringWritesNothing) {
  MakeBank("instrument.TVX");
  SimulatorProcess simulator(kSimulator, {"--bank", Path("instrument.TVX"), "--stop-at", "40"});
  WriteBytes(Path("old.TVX"), Bytes(4200, 0x01));
  ToolRun run = Tool({"receive", "--midi", simulator.path(), "old.TVX"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: program 40: no answer from the instrument\n");
  EXPECT_EQ(ReadBytes(Path("old.TVX")), Bytes(4200, 0x01));
}

TEST_F(BankToolTest, UploadOfChosenPatchesIntoChosenPrograms) {
  Bytes bank = MakeBank("bank.TVX");
  std::string log = Path("log.txt");
  SimulatorProcess simulator(kSimulator, {"--log", log});
  ASSERT_FALSE(simulator.path().empty());

  ToolRun run = Tool({"upload", "--midi", simulator.path(), "bank.TVX", "--programs", "7,3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("tulvex-bank: uploaded 2 programs from bank.TVX in ", 0), 0u) << run.err;
  run = Tool({"upload", "--midi", simulator.path(), "bank.TVX", "--programs", "7", "--to", "12"});
  ASSERT_EQ(run.status, 0) << run.err;

  // Refused before anything is sent: --to with two patches, --to without --programs, a bad list.
  for (std::vector<std::string> bad : {
           std::vector<std::string>{"--programs", "3,7", "--to", "5"},
           std::vector<std::string>{"--to", "5"},
           std::vector<std::string>{"--programs", "3-1"},
           std::vector<std::string>{"--programs", "100"},
           std::vector<std::string>{"--programs", "7", "--to", "100"},
       }) {
    std::vector<std::string> arguments{"upload", "--midi", simulator.path(), "bank.TVX"};
    arguments.insert(arguments.end(), bad.begin(), bad.end());
    EXPECT_EQ(Tool(arguments).status, 2) << bad[1];
  }

  std::vector<std::string> lines = LogLines(log, 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], WriteMessage(3, Record(bank, 3)));
  EXPECT_EQ(lines[1], WriteMessage(7, Record(bank, 7)));
  EXPECT_EQ(lines[2], WriteMessage(12, Record(bank, 7)));

  run = Tool({"upload", "bank.TVX", "--programs", "7", "--to", "12", "--dry-run"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, WriteMessage(12, Record(bank, 7)) + "\n");
  // A .syx file that holds one program sends that one.
  ASSERT_EQ(Tool({"copy", "bank.TVX:7", "one.syx"}).status, 0);
  run = Tool({"upload", "one.syx", "--dry-run"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, WriteMessage(7, Record(bank, 7)) + "\n");
}

// Without --midi and without a device the default is none: the failure says that, and how to name
// a device, instead of blaming the interface.
TEST_F(BankToolTest, UploadWithoutADeviceSaysThatNoneWasFound) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored))
    if (entry.path().filename().string().rfind("midiC", 0) == 0) GTEST_SKIP() << "a raw MIDI device here";
  MakeBank("bank.TVX");
  ToolRun run = Tool({"upload", "bank.TVX"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: no MIDI device was found, so none was used, which answers nothing; "
                     "--midi names one (a device path, hw:C,D, or sim for the simulated instrument)\n");
}

// --verify receives what was sent and compares it: 100 of 100 from the simulator as it is; an
// instrument whose dumps come one byte short holds none of them as sent.
TEST_F(BankToolTest, UploadWithVerifyReceivesTheProgramsAgain) {
  MakeBank("bank.TVX");
  {
    SimulatorProcess simulator(kSimulator, {"--instant"});
    ASSERT_FALSE(simulator.path().empty());
    ToolRun run = Tool({"upload", "--midi", simulator.path(), "--delay", "100", "bank.TVX", "--verify"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("\ntulvex-bank: verified 100 of 100\n"), std::string::npos) << run.err;
    EXPECT_EQ(Tool({"upload", "--midi", simulator.path(), "--delay", "100", "bank.TVX", "-q", "--verify"}).err, "");
  }
  SimulatorProcess short_dumps(kSimulator, {"--instant", "--dump-length", "31"});
  ToolRun run =
      Tool({"upload", "--midi", short_dumps.path(), "bank.TVX", "--programs", "3,7,12-13", "--verify"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("\ntulvex-bank: verified 0 of 4: programs 3, 7, 12, 13 differ\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Tool({"upload", "bank.TVX", "--dry-run", "--verify"}).status, 2);
}

TEST_F(BankToolTest, UploadThatTheInterfaceRefusesNamesTheProgram) {
  MakeBank("bank.TVX");
  ToolRun run = Tool({"upload", "--midi", "none", "bank.TVX"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: program 0: the MIDI interface did not take a byte\n");
  run = Tool({"upload", "--midi", "/nonexistent/midi", "bank.TVX"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("tulvex-bank: cannot open MIDI device /nonexistent/midi: ", 0), 0u)
      << run.err;
  // A bank in which no patch holds data sends nothing.
  Bytes empty(4200, 0);
  WriteBytes(Path("empty.TVX"), empty);
  run = Tool({"upload", "--midi", "sim", "empty.TVX"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: empty.TVX: no patch holds data; nothing sent\n");
}

// An empty patch (a record whose name begins with a NUL) never becomes a program and never
// replaces a patch that holds data; an input without any patch writes and sends nothing.
TEST_F(BankToolTest, EmptyPatchesNeverBecomePrograms) {
  Bytes good = MakeBank("good.TVX");
  Bytes empty(4200, 0);
  for (int i = 0; i < 4200; ++i)
    if (i % 42 >= 10) empty[i] = 0x05;  // records that hold bits, under empty names
  WriteBytes(Path("empty.TVX"), empty);
  ASSERT_EQ(Tool({"convert", "good.TVX", "good.json"}).status, 0);
  std::string good_json = ReadText(Path("good.json"));

  struct Case {
    std::vector<std::string> arguments;
    const char* err;
  } cases[] = {
      {{"convert", "empty.TVX", "wipe.syx"},
       "tulvex-bank: empty.TVX: no patch holds data; nothing written\n"},
      {{"convert", "empty.TVX", "good.json"},
       "tulvex-bank: empty.TVX: no patch holds data; nothing written\n"},
      {{"convert", "empty.TVX", "good.TVX"},
       "tulvex-bank: empty.TVX: no patch holds data; nothing written\n"},
      {{"upload", "empty.TVX", "--dry-run"},
       "tulvex-bank: empty.TVX: no patch holds data; nothing sent\n"},
      {{"copy", "empty.TVX", "good.TVX"},
       "tulvex-bank: empty.TVX: no patch holds data; nothing copied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[2]);
    ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(Path("wipe.syx")));
  EXPECT_EQ(ReadBytes(Path("good.TVX")), good);
  EXPECT_EQ(ReadText(Path("good.json")), good_json);

  // A bank with three patches: .syx, .mid and upload carry those three and no others.
  Bytes three = empty;
  for (int n : {2, 50, 97}) std::copy_n(good.begin() + n * 42, 42, three.begin() + n * 42);
  WriteBytes(Path("three.TVX"), three);
  ASSERT_EQ(Tool({"convert", "three.TVX", "three.json"}).status, 0);
  ToolRun run = Tool({"upload", "three.json", "--dry-run"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, WriteMessage(2, Record(good, 2)) + "\n" + WriteMessage(50, Record(good, 50)) +
                         "\n" + WriteMessage(97, Record(good, 97)) + "\n");
  ASSERT_EQ(Tool({"convert", "three.json", "three.syx"}).status, 0);
  EXPECT_EQ(ReadBytes(Path("three.syx")).size(), 3u * 37);
  ASSERT_EQ(Tool({"convert", "three.TVX", "three.mid"}).status, 0);
  EXPECT_EQ(Tool({"upload", "three.mid", "--dry-run"}).out, run.out);

  // Naming an empty patch: refused by number, nothing copied or sent.
  run = Tool({"copy", "empty.TVX:5", "good.TVX:7"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: empty.TVX: patch 5 is empty; nothing copied\n");
  run = Tool({"copy", "three.TVX:1-3", "good.TVX"});
  EXPECT_EQ(run.err, "tulvex-bank: three.TVX: patches 1, 3 are empty; nothing copied\n");
  EXPECT_EQ(ReadBytes(Path("good.TVX")), good);
  run = Tool({"upload", "three.TVX", "--programs", "2,3", "--dry-run"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: three.TVX: patch 3 is empty; nothing sent\n");
  EXPECT_EQ(run.out, "");
  // Copying the whole of a bank copies the patches it holds, and leaves the others as they were.
  ASSERT_EQ(Tool({"copy", "three.TVX", "good.TVX"}).status, 0);
  EXPECT_EQ(ReadBytes(Path("good.TVX")), good);
  // Changing an empty patch needs a name, which makes it one that holds data.
  run = Tool({"set", "three.TVX", "4", "glide=3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tulvex-bank: three.TVX: patch 4: the patch is empty; give it a name with --name\n");
  ASSERT_EQ(Tool({"set", "three.TVX", "4", "glide=3", "--name", "New"}).status, 0);
  EXPECT_EQ(Tool({"list", "three.TVX"}).out,
            " 2  Bank 2    \n 4  New       \n50  Bank 50   \n97  Bank 97   \n");
}

TEST_F(BankToolTest, DiffListsWhatDiffersAndSaysSoByItsStatus) {
  MakeBank("a.TVX");
  ASSERT_EQ(Tool({"convert", "a.TVX", "b.json"}).status, 0);
  ToolRun same = Tool({"diff", "a.TVX", "b.json"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  ASSERT_EQ(
      Tool({"set", "b.json", "12", "vcf_envelope.attack=9", "Mixer=0", "--name", "Strings"}).status,
      0);
  ToolRun differ = Tool({"diff", "a.TVX", "b.json"});
  EXPECT_EQ(differ.status, 1);
  // Patch 12's record byte i is (4 + 5i) % 16. Mixer, stream bits 46-51: bits 2-3 of byte 11
  // (11: 0, 1) and byte 12 (0) give 2. VCF attack, bits 81-84: bits 1-3 of byte 20 (8: 0, 0, 1)
  // and bit 0 of byte 21 (13: 1) give 4 + 8 = 12.
  EXPECT_EQ(differ.out,
            "12 Name \"Bank 12   \" -> \"Strings   \"\n"
            "12 Mixer 2 -> 0\n"
            "12 VCF Envelope Attack 12 -> 9\n");
}

TEST_F(BankToolTest, SetRefusesWhatTheFormRefusesAndLeavesTheFileAsItWas) {
  Bytes bank = MakeBank("bank.TVX");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* err;
  } cases[] = {
      {{"12", "vcf_envelope.attack=16"},
       1,
       "tulvex-bank: bank.TVX: patch 12: vcf_envelope.attack=16: Field Must Be 0 - 15 Only!\n"},
      {{"12", "glide=-1"},
       1,
       "tulvex-bank: bank.TVX: patch 12: glide=-1: Field Must Be 0 - 15 Only!\n"},
      // The short keys of the library's queries, in any case.
      {{"12", "Keyboard_Full=1", "vcf_information.keyboard_1_2=1"},
       1,
       "tulvex-bank: bank.TVX: patch 12: One Filter Keyboard Field Must Be 0! "
       "(vcf_information.keyboard_full and vcf_information.keyboard_1_2)\n"},
      {{"12", "--name", "Too long name"},
       1,
       "tulvex-bank: bank.TVX: patch 12: the name \"Too long name\" is longer than 10 "
       "characters\n"},
      {{"12", "--name", "Brass-1"},
       1,
       "tulvex-bank: bank.TVX: patch 12: the name \"Brass-1\" holds a character other than a "
       "letter, a digit or a blank\n"},
      {{"12", "glide=3", "vcf_envelope.atack=3"},
       2,
       "tulvex-bank: 'vcf_envelope.atack=3' is not PARAM=VALUE with a parameter key such as "
       "vcf_envelope.attack or cutoff (tulvex-bank show lists them)\n"
       "Try 'tulvex-bank --help' for more information.\n"},
      {{"12", "attack=3"},
       2,
       "tulvex-bank: 'attack=3': \"attack\" is ambiguous: vcf_envelope.attack or "
       "vca_envelope.attack\n"
       "Try 'tulvex-bank --help' for more information.\n"},
      {{"100", "glide=3"}, 2, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"set", "bank.TVX"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ToolRun run = Tool(arguments);
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(run.status, c.status);
    if (c.err != nullptr) {
      EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(ReadBytes(Path("bank.TVX")), bank);
  }
  EXPECT_EQ(
      std::filesystem::directory_iterator(directory_) != std::filesystem::directory_iterator(),
      true);
  for (const auto& entry : std::filesystem::directory_iterator(directory_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);  // none left

  // A name on a format that carries none.
  ASSERT_EQ(Tool({"convert", "bank.TVX", "bank.syx"}).status, 0);
  Bytes syx = ReadBytes(Path("bank.syx"));
  ToolRun run = Tool({"set", "bank.syx", "3", "--name", "Brass"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: bank.syx: a .syx file carries no names\n");
  EXPECT_EQ(ReadBytes(Path("bank.syx")), syx);
}

TEST_F(BankToolTest, CopyMergesPatchesAndMakesAMissingBank) {
  Bytes bank = MakeBank("bank.TVX");
  // Patches 10 to 12 into a bank that does not exist yet, from patch 50 on.
  ASSERT_EQ(Tool({"copy", "bank.TVX:10-12", "new.json:50"}).status, 0);
  ASSERT_EQ(Tool({"convert", "new.json", "new.TVX"}).status, 0);
  Bytes merged = ReadBytes(Path("new.TVX"));
  for (int n = 0; n < 100; ++n) {
    Bytes expected = n >= 50 && n <= 52
                         ? Bytes(bank.begin() + (n - 40) * 42, bank.begin() + (n - 39) * 42)
                         : Bytes(42, 0);
    EXPECT_EQ(Bytes(merged.begin() + n * 42, merged.begin() + n * 42 + 42), expected) << n;
  }
  // One program of a .syx into a .TVX: the .syx holds only that program, which keeps its number
  // without :K; the rest of the .TVX stays as it was.
  ASSERT_EQ(Tool({"copy", "bank.TVX:7", "one.syx"}).status, 0);
  EXPECT_EQ(ReadBytes(Path("one.syx")).size(), 37u);
  ASSERT_EQ(Tool({"copy", "one.syx", "bank.TVX:99"}).status, 0);
  Bytes after = ReadBytes(Path("bank.TVX"));
  EXPECT_EQ(Record(after, 99), Record(bank, 7));
  EXPECT_EQ(Name(after, 99), "Patch   7 ");
  EXPECT_EQ(Bytes(after.begin(), after.begin() + 99 * 42),
            Bytes(bank.begin(), bank.begin() + 99 * 42));

  EXPECT_EQ(Tool({"copy", "bank.TVX:90-99", "new.json:95"}).status, 2);  // runs past 99
  EXPECT_EQ(Tool({"copy", "bank.TVX:5-3", "new.json"}).status, 2);
  EXPECT_EQ(Tool({"copy", "missing.TVX", "new.json"}).status, 1);
}

TEST_F(BankToolTest, ExitStatusesAndMessages) {
  MakeBank("bank.TVX");
  WriteBytes(Path("broken.syx"), {0xF0, 0x01, 0x02});
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* err;  // the whole of standard error, when given
  } cases[] = {
      {{"--version"}, 0, ""},
      {{"--help"}, 0, ""},
      {{"list", "--help"}, 0, ""},
      {{}, 2, nullptr},
      {{"frobnicate"}, 2, nullptr},
      {{"list"}, 2, nullptr},
      {{"list", "bank.TVX", "--bogus"}, 2, nullptr},
      {{"show", "bank.TVX", "100"}, 2, nullptr},
      {{"charts", "0"}, 2, nullptr},
      {{"list", "bank.txt"},
       2,
       "tulvex-bank: bank.txt: " TULVEX_UNKNOWN_EXTENSION "\n"
       "Try 'tulvex-bank --help' for more information.\n"},
      {{"convert", "bank.TVX", "bank.wav"}, 2, nullptr},
      {{"list", "missing.TVX"}, 1, "tulvex-bank: missing.TVX: No such file or directory\n"},
      {{"list", "broken.syx"},
       1,
       "tulvex-bank: broken.syx: offset 0: SysEx message without its F7 before the end of the "
       "file\n"},
      {{"convert", "bank.TVX", "no/such/dir/out.syx"}, 1, nullptr},
      {{"print", "bank.TVX", "9", "3"}, 2, nullptr},
      {{"list", "BANK.tvx"}, 1, nullptr},  // any case of the extension: this one is just missing
  };
  for (const Case& c : cases) {
    std::string what = c.arguments.empty() ? "(none)" : c.arguments[0];
    for (size_t i = 1; i < c.arguments.size(); ++i) what += " " + c.arguments[i];
    SCOPED_TRACE(what);
    ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.err != nullptr) {
      EXPECT_EQ(run.err, c.err);
    }
  }
  EXPECT_EQ(Tool({"--version"}).out, "tulvex-bank 1.0\n");
}

// A FIFO, a device or a directory given as a bank is refused at once with one line; "-" is
// standard input or output in the format --format names.
TEST_F(BankToolTest, InputsThatAreNoFilesAndStandardStreams) {
  Bytes bank = MakeBank("bank.TVX");
  ASSERT_EQ(mkfifo(Path("pipe.TVX").c_str(), 0600), 0);  // no writer: an open would wait
  ASSERT_EQ(symlink("/dev/null", Path("device.syx").c_str()), 0);
  ASSERT_EQ(mkdir(Path("folder.json").c_str(), 0700), 0);
  struct Case {
    std::vector<std::string> arguments;
    const char* err;
  } cases[] = {
      {{"list", "pipe.TVX"}, "tulvex-bank: pipe.TVX: a FIFO, not a bank file\n"},
      {{"convert", "pipe.TVX", "out.json"}, "tulvex-bank: pipe.TVX: a FIFO, not a bank file\n"},
      {{"upload", "pipe.TVX", "--dry-run"}, "tulvex-bank: pipe.TVX: a FIFO, not a bank file\n"},
      {{"list", "device.syx"}, "tulvex-bank: device.syx: a device, not a bank file\n"},
      {{"show", "folder.json", "3"}, "tulvex-bank: folder.json: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }

  // Standard input and output, --format naming their format in any case.
  ToolRun run = Tool({"convert", "-", "-", "--format", "TVX"}, Path("bank.TVX"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bytes(run.out.begin(), run.out.end()), bank);
  run = Tool({"convert", "bank.TVX", "-", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  WriteBytes(Path("piped.json"), Bytes(run.out.begin(), run.out.end()));
  run = Tool({"diff", "-", "bank.TVX", "--format", "json"}, Path("piped.json"));
  EXPECT_EQ(run.status, 0) << run.err;
  run = Tool({"list", "-", "--format", "syx"}, Path("bank.TVX"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tulvex-bank: standard input: offset 0: byte 0x42 outside any SysEx message\n");
  run = Tool({"list", "-"}, Path("bank.TVX"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tulvex-bank: -: standard input and output need --format " TULVEX_BANK_WORDS "\n"
            "Try 'tulvex-bank --help' for more information.\n");
  EXPECT_EQ(Tool({"set", "-", "3", "glide=1", "--format", "json"}).status, 2);
  EXPECT_EQ(Tool({"list", "-", "--format", "wav"}).status, 2);
}

// The conventions of git, jq and amidi: usage errors in two lines and status 2, -V, --quiet,
// output paths checked with their reason, names not kept said once.
TEST_F(BankToolTest, CommandLineConventions) {
  Bytes bank = MakeBank("bank.TVX");
  const std::string kTry = "Try 'tulvex-bank --help' for more information.\n";
  struct Usage {
    std::vector<std::string> arguments;
    std::string first_line;
  } usages[] = {
      {{}, "tulvex-bank: A subcommand is required\n"},
      {{"frobnicate"}, "tulvex-bank: 'frobnicate' is not a tulvex-bank command\n"},
      {{"list"}, "tulvex-bank: IN is required\n"},
      {{"list", "bank.TVX", "--bogus"},
       "tulvex-bank: The following argument was not expected: --bogus\n"},
      {{"show", "bank.TVX", "100"}, "tulvex-bank: N: Value 100 not in range 0 to 99\n"},
      {{"copy", "bank.TVX:5-3", "new.json"},
       "tulvex-bank: bank.TVX:5-3: not SRC, SRC:N or SRC:N-M (N, M from 0 to 99)\n"},
      // Refused before any device is opened, as tulvex-library refuses them.
      {{"receive", "--midi", "none", "--delay", "0", "out.TVX"},
       "tulvex-bank: --delay: a pacing delay is a whole number of microseconds from 1 to 32767\n"},
      {{"upload", "--midi", "none", "--delay", "abc", "bank.TVX"},
       "tulvex-bank: --delay: a pacing delay is a whole number of microseconds from 1 to 32767\n"},
  };
  for (const Usage& u : usages) {
    SCOPED_TRACE(u.first_line);
    ToolRun run = Tool(u.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, u.first_line + kTry);
    EXPECT_EQ(run.out, "");
  }
  ToolRun run = Tool({"-V"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "tulvex-bank 1.0\n");

  // Writing .syx or .mid says once that the names stay behind; --quiet says nothing.
  run = Tool({"convert", "bank.TVX", "bank.syx"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "tulvex-bank: bank.syx: a .syx file keeps no patch names (programs read from it are "
            "named by number)\n");
  run = Tool({"convert", "bank.TVX", "bank.mid", "-q"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  Bytes padded = ReadBytes(Path("bank.mid"));
  padded.insert(padded.end(), 16, 0x1A);
  WriteBytes(Path("padded.mid"), padded);
  EXPECT_EQ(Tool({"list", "padded.mid"}).err,
            "tulvex-bank: padded.mid: offset " + std::to_string(padded.size() - 16) +
                ": 16 bytes after the last track ignored\n");
  EXPECT_EQ(Tool({"list", "--quiet", "padded.mid"}).err, "");

  // diff --ignore-names: only parameters and records.
  run = Tool({"diff", "bank.TVX", "bank.syx"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("0 Name \"Bank 0    \" -> \"Patch   0 \"\n"), std::string::npos);
  run = Tool({"diff", "--ignore-names", "bank.TVX", "bank.syx"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");

  // An output path that cannot be written gives its reason; "unchanged" only for a file that was
  // there. receive finds it before it talks to the instrument (here: one that is not there).
  ASSERT_EQ(mkdir(Path("folder.TVX").c_str(), 0700), 0);
  struct Output {
    std::vector<std::string> arguments;
    const char* err;
  } outputs[] = {
      {{"convert", "bank.TVX", "folder.TVX"}, "tulvex-bank: folder.TVX: is a directory\n"},
      {{"convert", "bank.TVX", "no/such/out.json"},
       "tulvex-bank: no/such/out.json: its folder no/such does not exist\n"},
      {{"receive", "--midi", "/nonexistent/midi", "no/such/out.TVX"},
       "tulvex-bank: no/such/out.TVX: its folder no/such does not exist; nothing received\n"},
      {{"receive", "--midi", "/nonexistent/midi", "folder.TVX"},
       "tulvex-bank: folder.TVX: is a directory; nothing received\n"},
  };
  for (const Output& o : outputs) {
    SCOPED_TRACE(o.arguments.back());
    run = Tool(o.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, o.err);
  }
}

// Two writers at once: each set reads, changes and writes the file under its lock, so neither
// change is lost, in any format, however the two runs meet.
TEST_F(BankToolTest, TwoWritersAtOnceLoseNothing) {
  MakeBank("c.TVX");
  ASSERT_EQ(Tool({"convert", "c.TVX", "c.json"}).status, 0);
  auto start = [&](const std::string& file, const char* n, const char* name) {
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(126);
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      if (freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
      execl(kTool.c_str(), kTool.c_str(), "set", file.c_str(), n, "--name", name, nullptr);
      _exit(127);
    }
    return pid;
  };
  for (const std::string file : {"c.json", "c.TVX"}) {
    int lost = 0;
    for (int i = 0; i < 30; ++i) {
      std::string first = "A" + std::to_string(i), second = "B" + std::to_string(i);
      pid_t a = start(file, "12", first.c_str());
      pid_t b = start(file, "14", second.c_str());
      int status_a = 0, status_b = 0;
      waitpid(a, &status_a, 0);
      waitpid(b, &status_b, 0);
      EXPECT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0);
      EXPECT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0);
      std::string list = Tool({"list", file}).out;
      char twelve[32], fourteen[32];
      std::snprintf(twelve, sizeof twelve, "12  %-10s\n", first.c_str());
      std::snprintf(fourteen, sizeof fourteen, "14  %-10s\n", second.c_str());
      lost += list.find(twelve) == std::string::npos || list.find(fourteen) == std::string::npos;
    }
    EXPECT_EQ(lost, 0) << file << ": " << lost << " of 30 runs kept only one change";
  }

  // A writer that holds the lock: set waits for it, then changes the file the holder left.
  int holder = open(Path("c.json").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  pid_t waiting = start("c.json", "20", "Waited");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(waitpid(waiting, &status, WNOHANG), 0);  // still waiting
  // The holder's own change, written by the safe replacement as any writer does.
  ASSERT_EQ(Tool({"convert", "c.TVX", "held.json"}).status, 0);
  std::rename(Path("held.json").c_str(), Path("c.json").c_str());
  close(holder);
  waitpid(waiting, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string list = Tool({"list", "c.json"}).out;
  EXPECT_NE(list.find("20  Waited    \n"), std::string::npos) << list;
  EXPECT_NE(list.find("12  A29       \n"), std::string::npos) << list;  // from c.TVX
}

// SIGINT, SIGTERM and SIGHUP while a bank is being written: the temporary file beside it goes,
// the bank stays whole, and the program ends by the signal (status 128 + n in a shell).
TEST_F(BankToolTest, SignalsDuringAWriteLeaveNoTemporaryFile) {
  MakeBank("bank.TVX");
  ASSERT_EQ(Tool({"convert", "bank.TVX", "bank.json"}).status, 0);
  std::string json = ReadText(Path("bank.json"));
  auto start = [&] {
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(126);
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      if (freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
      execl(kTool.c_str(), kTool.c_str(), "set", "bank.json", "12", "glide=3", nullptr);
      _exit(127);
    }
    return pid;
  };
  // How long one run takes here, so that the signals fall all over it.
  auto before = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    int status = 0;
    waitpid(start(), &status, 0);
  }
  auto run_time = (std::chrono::steady_clock::now() - before) / 5;
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  int interrupted = 0, left_behind = 0;
  for (int i = 0; i < 60; ++i) {
    int signal_number = kSignals[i % 3];
    pid_t pid = start();
    std::this_thread::sleep_for(run_time * (i % 20) / 20);
    kill(pid, signal_number);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal_number);
      ++interrupted;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      if (entry.path().filename().string().find(".tmp") == std::string::npos) continue;
      ++left_behind;
      std::filesystem::remove(entry.path());
    }
  }
  EXPECT_EQ(left_behind, 0) << interrupted << " of 60 runs were ended by their signal";
  EXPECT_GT(interrupted, 0);
  EXPECT_EQ(Tool({"list", "bank.json"}).status, 0);  // whole, whichever run wrote it last
}

// The bash completion installed with the program: subcommands, options, bank files by extension.
TEST_F(BankToolTest, BashCompletion) {
  for (const char* name : {"a.TVX", "b.syx", "c.MID", "d.json", "e.txt"}) WriteBytes(Path(name), {});
  ASSERT_EQ(mkdir(Path("sub").c_str(), 0700), 0);
  auto complete = [&](const std::string& words, int cword) {
    std::string script = "export LC_ALL=C; shopt -s extglob; source '" + std::string(TULVEX_SOURCE_DIR) +
                         "/data/completions/tulvex-bank'; cd '" + directory_ +
                         "'; COMP_WORDS=(" + words + "); COMP_CWORD=" + std::to_string(cword) +
                         "; _tulvex_bank; printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(Path(".completion").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      execlp("bash", "bash", "-c", script.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return ReadText(Path(".completion"));
  };
  EXPECT_EQ(complete("tulvex-bank con", 1), "convert\n");
  EXPECT_EQ(complete("tulvex-bank convert ''", 2), "a.TVX\nb.syx\nc.MID\nd.json\nsub\n");
  EXPECT_EQ(complete("tulvex-bank diff --ig", 2), "--ignore-names\n");
  EXPECT_EQ(complete("tulvex-bank list --format ''", 3), "json\nmid\nsyx\ntvx\n");
  EXPECT_EQ(complete("tulvex-bank -", 1), "--help\n--quiet\n--version\n-V\n-q\n");
}

TEST_F(BankToolTest, ListShowAndPrint) {
  MakeBank("bank.TVX");
  ASSERT_EQ(Tool({"copy", "bank.TVX:3", "two.json"}).status, 0);
  ASSERT_EQ(Tool({"copy", "bank.TVX:40", "two.json"}).status, 0);
  ToolRun list = Tool({"list", "two.json"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, " 3  Bank 3    \n40  Bank 40   \n");
  list = Tool({"list", "two.json", "--json"});
  EXPECT_EQ(list.out,
            "[\n  {\n    \"number\": 3,\n    \"name\": \"Bank 3    \"\n  },\n  {\n"
            "    \"number\": 40,\n    \"name\": \"Bank 40   \"\n  }\n]\n");

  ToolRun show = Tool({"show", "bank.TVX", "12"});
  EXPECT_EQ(show.status, 0);
  EXPECT_NE(show.out.find("Patch 12  \"Bank 12   \"\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("VCF Envelope     Attack         0-15      12  vcf_envelope.attack\n"),
            std::string::npos)
      << show.out;
  EXPECT_NE(show.out.find("                 Mixer          0-63       2  mixer\n"),
            std::string::npos)
      << show.out;
  show = Tool({"show", "bank.TVX", "12", "--json"});
  EXPECT_NE(show.out.find("\"vcf_envelope.attack\": 12"), std::string::npos);

  // The Print screen's pages: an empty line, 60 lines and a form feed for each patch.
  ToolRun print = Tool({"print", "bank.TVX", "5", "6", "--printer", "pages.prn"});
  ASSERT_EQ(print.status, 0) << print.err;
  std::string pages = ReadText(Path("pages.prn"));
  EXPECT_EQ(pages.size(), 2u * (2 + 60 * 82 + 1));
  EXPECT_NE(pages.find("Patch Name: Bank 5    "), std::string::npos);
  EXPECT_NE(pages.find("Patch Name: Bank 6    "), std::string::npos);
  ToolRun charts = Tool({"charts", "3", "--printer", "charts.prn"});
  ASSERT_EQ(charts.status, 0);
  EXPECT_EQ(ReadText(Path("charts.prn")).size(), 3u * (2 + 60 * 82 + 1));
  charts = Tool({"charts", "1", "--printer", "/nonexistent/printer"});
  EXPECT_EQ(charts.status, 1);
  EXPECT_EQ(charts.err,
            "tulvex-bank: printer /nonexistent/printer: Cannot Open Printer! (it could not be "
            "opened or refused the pages)\n");
  // --printer lp where no lp is on the PATH (no CUPS client installed).
  charts = RunTool(kTool, {"charts", "1", "--printer", "lp"}, Path(""), "", {{"PATH", Path("")}});
  EXPECT_EQ(charts.status, 1);
  EXPECT_EQ(charts.err,
            "tulvex-bank: printer lp: the lp spooler is not installed (Debian's cups-client has it); "
            "--printer PATH prints into a file\n");
}

}  // namespace
