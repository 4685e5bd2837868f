// build/tulvex-library as a user runs it against build/tulvex-p600sim: three snapshots received
// through a pseudo-terminal make a program's history, a snapshot is restored, and a bank
// exported from the library uploads with tulvex-bank; the library's default place.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "simulator_process.h"
#include "tool_run.h"

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
const std::string kBankTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-bank";
const std::string kSimulator = std::string(TULVEX_BINARY_DIR) + "/tulvex-p600sim";

// A .TVX bank: patch n named "Bank n", record bytes 0 and 1 the number n (each patch a sound of
// its own), byte i = (n * 3 + i * 5 + shift) % 16 after them; program 37 takes `shift37` instead.
Bytes MakeBank(int shift, int shift37) {
  Bytes bank;
  for (int n = 0; n < 100; ++n) {
    char text[16];
    std::snprintf(text, sizeof text, "Bank %-5d", n);
    bank.insert(bank.end(), text, text + 10);
    bank.push_back(static_cast<uint8_t>(n % 16));
    bank.push_back(static_cast<uint8_t>(n / 16));
    for (int i = 2; i < 32; ++i)
      bank.push_back(static_cast<uint8_t>((n * 3 + i * 5 + (n == 37 ? shift37 : shift)) % 16));
  }
  return bank;
}

Bytes Record(const Bytes& tvx, int n) { return Bytes(tvx.begin() + n * 42 + 10, tvx.begin() + n * 42 + 42); }

class LibraryToolTest : public ScratchFolderTest {
 protected:
  ToolRun Tool(const std::string& program, const std::vector<std::string>& arguments) const {
    return RunTool(program, arguments, directory_, "", {{"TULVEX_LIBRARY", Path("library.sqlite")}});
  }
  ToolRun Library(const std::vector<std::string>& arguments) const { return Tool(kLibraryTool, arguments); }

  // The first column of each line of `text`.
  static std::vector<std::string> Column(const std::string& text, int column) {
    std::vector<std::string> words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string word;
      for (int i = 0; i <= column && fields >> word; ++i) {
      }
      words.push_back(word);
    }
    return words;
  }

};

TEST_F(LibraryToolTest, ThreeSnapshotsFromTheSimulatorMakeAProgramsHistory) {
  const Bytes banks[] = {MakeBank(0, 0), MakeBank(0, 7), MakeBank(0, 0)};
  for (int s = 0; s < 3; ++s) {
    std::string file = Path("instrument" + std::to_string(s) + ".TVX");
    WriteBytes(file, banks[s]);
    SimulatorProcess simulator(kSimulator, {"--bank", file});
    ASSERT_FALSE(simulator.path().empty());
    ToolRun run = Library({"receive", "--midi", simulator.path(), "--delay", "500"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The first receive makes the library, and says so.
    const std::string made = s == 0 ? "tulvex-library: made a new library, " + Path("library.sqlite") + "\n" : "";
    EXPECT_EQ(run.err, made + "tulvex-library: received 100 programs as snapshot " + std::to_string(s + 1) + "\n");
  }
  ToolRun snapshots = Library({"snapshots"});
  ASSERT_EQ(snapshots.status, 0) << snapshots.err;
  EXPECT_EQ(Column(snapshots.out, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NE(snapshots.out.find(" 100 programs\n"), std::string::npos) << snapshots.out;

  // Program 37 held one sound, another, then the first again; program 36 the same throughout.
  ToolRun history = Library({"history", "37"});
  ASSERT_EQ(history.status, 0) << history.err;
  std::vector<std::string> ids = Column(history.out, 3);
  ASSERT_EQ(ids.size(), 3u) << history.out;
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(ids[0], ids[2]);
  EXPECT_NE(history.out.find("Patch  37 "), std::string::npos) << history.out;
  std::vector<std::string> steady = Column(Library({"history", "36"}).out, 3);
  ASSERT_EQ(steady.size(), 3u);
  EXPECT_EQ(steady[0], steady[1]);

  // The second snapshot as a bank again: its records as the instrument held them.
  ToolRun restore = Library({"restore", "2", "second.TVX"});
  ASSERT_EQ(restore.status, 0) << restore.err;
  Bytes second = ReadBytes(Path("second.TVX"));
  ASSERT_EQ(second.size(), 4200u);
  for (int n = 0; n < 100; ++n) EXPECT_EQ(Record(second, n), Record(banks[1], n)) << n;

  // The sound program 37 held in snapshot 2, shown with the snapshot that holds it.
  ToolRun show = Library({"show", ids[1]});
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("received from the instrument, snapshot 2"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("Snapshots: 2 (program 37)\n"), std::string::npos) << show.out;
}

TEST_F(LibraryToolTest, AnExportedBankUploadsWithTulvexBank) {
  Bytes bank = MakeBank(3, 3);
  WriteBytes(Path("mine.TVX"), bank);
  ToolRun run = Library({"import", "mine.TVX"});
  ASSERT_EQ(run.status, 0) << run.err;
  run = Library({"export", "bank", "--limit", "5", "five.syx"});
  ASSERT_EQ(run.status, 0) << run.err;

  WriteBytes(Path("target.TVX"), MakeBank(0, 0));
  SimulatorProcess simulator(kSimulator, {"--bank", Path("target.TVX"), "--save-bank", Path("after.TVX")});
  ASSERT_FALSE(simulator.path().empty());
  run = Tool(kBankTool, {"upload", "--midi", simulator.path(), "five.syx"});
  ASSERT_EQ(run.status, 0) << run.err;
  simulator.Stop();
  Bytes after = ReadBytes(Path("after.TVX"));
  ASSERT_EQ(after.size(), 4200u);
  // Search order is by name: "Bank 0", "Bank 1", "Bank 10", "Bank 11", "Bank 12".
  const int patches[] = {0, 1, 10, 11, 12};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(Record(after, n), Record(bank, patches[n])) << n;
  EXPECT_EQ(Record(after, 5), Record(MakeBank(0, 0), 5));
}

// SIGINT, SIGTERM and SIGHUP while export (both forms) or restore writes its bank: the signal is
// sent the moment the temporary file appears beside the bank, and when it ends the program, the
// temporary file goes with it.
TEST_F(LibraryToolTest, SignalsDuringAWriteLeaveNoTemporaryFile) {
  WriteBytes(Path("mine.TVX"), MakeBank(0, 0));
  ASSERT_EQ(Library({"import", "mine.TVX"}).status, 0);
  {
    SimulatorProcess simulator(kSimulator, {"--bank", Path("mine.TVX")});
    ASSERT_FALSE(simulator.path().empty());
    ToolRun run = Library({"receive", "--midi", simulator.path()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  WriteBytes(Path("into.TVX"), MakeBank(5, 5));
  const std::vector<std::vector<std::string>> commands = {
      {"export", "bank", "out.TVX"}, {"export", "bank", "--into", "into.TVX"}, {"restore", "1", "out.TVX"}};
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  const std::string library = "TULVEX_LIBRARY=" + Path("library.sqlite");
  for (const std::vector<std::string>& command : commands) {
    for (int signal_number : kSignals) {
      SCOPED_TRACE(command[0] + " " + command[2] + ", signal " + std::to_string(signal_number));
      int ended_by_it = 0, left_behind = 0;
      for (int attempt = 0; attempt < 20 && ended_by_it < 3; ++attempt) {
        int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, directory_.c_str(), IN_CREATE), 0);
        pid_t pid = fork();
        if (pid == 0) {
          if (chdir(directory_.c_str()) != 0) _exit(126);
          if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
          std::vector<char*> argv = {const_cast<char*>(kLibraryTool.c_str())};
          for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
          argv.push_back(nullptr);
          char* environment[] = {const_cast<char*>(library.c_str()), nullptr};
          execve(kLibraryTool.c_str(), argv.data(), environment);
          _exit(127);
        }
        // The first file made whose name has ".tmp" in it: the bank being written.
        bool seen = false;
        for (int waits = 0; !seen && waits < 100; ++waits) {
          pollfd ready{watch, POLLIN, 0};
          if (poll(&ready, 1, 50) <= 0) continue;
          alignas(inotify_event) char events[4096];
          ssize_t got = read(watch, events, sizeof events);
          for (ssize_t at = 0; got > 0 && at < got;) {
            auto* event = reinterpret_cast<inotify_event*>(events + at);
            if (event->len > 0 && std::string(event->name).find(".tmp") != std::string::npos) seen = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
          }
        }
        kill(pid, signal_number);
        int status = 0;
        waitpid(pid, &status, 0);
        close(watch);
        ASSERT_TRUE(seen);
        if (WIFSIGNALED(status)) {
          EXPECT_EQ(WTERMSIG(status), signal_number);
          ++ended_by_it;
        } else {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
          if (entry.path().filename().string().find(".tmp") == std::string::npos) continue;
          ++left_behind;
          std::filesystem::remove(entry.path());
        }
      }
      EXPECT_GT(ended_by_it, 0);
      EXPECT_EQ(left_behind, 0) << ended_by_it << " runs were ended by the signal";
    }
  }
}

// The library's default place: a relative HOME is no place (the library would move with the
// working folder), and a data folder that cannot be made is named with the reason.
TEST_F(LibraryToolTest, TheDefaultPlaceNeedsAnAbsoluteHomeAndAFolderThatCanBeMade) {
  WriteBytes(Path("mine.TVX"), MakeBank(3, 3));
  WriteBytes(Path("home"), {});
  struct Case {
    std::string home;
    std::string error;
  };
  const Case cases[] = {
      {"relative", "tulvex-library: no place for the library (HOME is unset or not absolute): give "
                   "--library PATH or set TULVEX_LIBRARY\n"},
      {Path("home"), "tulvex-library: " + Path("home") + "/.local/share/tulvex/library.sqlite: cannot "
                     "make the folder " + Path("home") + "/.local/share/tulvex (Not a directory)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    ToolRun run = RunTool(kLibraryTool, {"import", "mine.TVX"}, directory_, "",
                          {{"TULVEX_LIBRARY", ""}, {"XDG_DATA_HOME", ""}, {"HOME", c.home}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.error);
    EXPECT_FALSE(std::filesystem::exists(Path("relative")));
  }
}

// backup while an import of 30,000 sounds runs in another process: every copy is the library
// before the import or after it, whole, and none waits for the import to end.
TEST_F(LibraryToolTest, BackupsWhileAnImportRunsAreEachOneStateOfTheLibrary) {
  WriteBytes(Path("mine.TVX"), MakeBank(3, 3));
  ASSERT_EQ(Library({"import", "mine.TVX"}).status, 0);
  std::filesystem::create_directory(Path("many"));
  for (int f = 0; f < 300; ++f) {
    Bytes bank = MakeBank(0, 0);
    // Bytes 2 to 5 of each record spell the file: every patch a sound of its own.
    for (int n = 0; n < 100; ++n)
      for (int i = 0; i < 4; ++i)
        bank[static_cast<size_t>(n * 42 + 12 + i)] = static_cast<uint8_t>(((f + 1) >> (4 * i)) & 15);
    WriteBytes(Path("many/" + std::to_string(f) + ".TVX"), bank);
  }
  ToolRun import;
  std::atomic<bool> imported = false;
  std::thread importing([&] {
    import = Library({"import", "many"});
    imported = true;
  });
  std::vector<std::string> counts;
  for (int b = 0; b < 50 && !imported; ++b) {
    std::string copy = Path("copy" + std::to_string(b) + ".sqlite");
    ToolRun run = Library({"backup", copy});
    ASSERT_EQ(run.status, 0) << run.err;
    ToolRun check = Tool(kLibraryTool, {"--library", copy, "check"});
    EXPECT_EQ(check.status, 0) << check.out;
    ToolRun stats = Tool(kLibraryTool, {"--library", copy, "stats"});
    counts.push_back(Column(stats.out, 1).at(1));
  }
  importing.join();
  ASSERT_EQ(import.status, 0) << import.err;
  for (const std::string& count : counts) EXPECT_TRUE(count == "100" || count == "30100") << count;
  ToolRun run = Library({"backup", "after.sqlite"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Column(Tool(kLibraryTool, {"--library", Path("after.sqlite"), "stats"}).out, 1).at(1), "30100");
  // Only the copies, the library and its log beside the banks: no temporary file left.
  for (const auto& entry : std::filesystem::directory_iterator(directory_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
