// tulvex-library analyse as a user runs it: killed halfway it leaves the library whole (Debian's
// sqlite3 checks it) and the next analyse goes on from there; beside an import at once, both land.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tool_run.h"

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
const std::string kSqlite = "/usr/bin/sqlite3";

// A .TVX bank of 100 sounds of their own: record bytes 0 and 1 spell `first` + n, the rest a
// pattern of n.
Bytes MakeBank(int first) {
  Bytes bank;
  for (int n = 0; n < 100; ++n) {
    char text[16];
    std::snprintf(text, sizeof text, "Sound %-4d", (first + n) % 10000);
    bank.insert(bank.end(), text, text + 10);
    bank.push_back(static_cast<uint8_t>((first + n) % 16));
    bank.push_back(static_cast<uint8_t>((first + n) / 16 % 16));
    bank.push_back(static_cast<uint8_t>((first + n) / 256 % 16));
    for (int i = 3; i < 32; ++i) bank.push_back(static_cast<uint8_t>((n * 7 + i * 3) % 16));
  }
  return bank;
}

class LibraryAnalyseTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    if (access(kSqlite.c_str(), X_OK) != 0) GTEST_SKIP() << kSqlite << " missing";
  }
  std::vector<std::pair<std::string, std::string>> Environment() const {
    return {{"TULVEX_LIBRARY", Path("library.sqlite")}};
  }
  ToolRun Library(const std::vector<std::string>& arguments) const {
    return RunTool(kLibraryTool, arguments, directory_, "", Environment());
  }
  // One value of a query, through Debian's sqlite3.
  std::string Sql(const std::string& query) const {
    ToolRun run = RunTool(kSqlite, {Path("library.sqlite"), query}, directory_);
    EXPECT_EQ(run.status, 0) << run.err;
    while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    return run.out;
  }
  // `banks` banks of 100 new sounds, imported without their fingerprints.
  void ImportBanks(int banks, int first) {
    std::vector<std::string> arguments = {"import", "--no-analyse"};
    for (int b = 0; b < banks; ++b) {
      std::string name = "bank" + std::to_string(first + b) + ".TVX";
      WriteBytes(Path(name), MakeBank((first + b) * 100));
      arguments.push_back(name);
    }
    ToolRun run = Library(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  pid_t Start(const std::vector<std::string>& arguments) const {
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(126);
      if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
        _exit(126);
      std::string library = "TULVEX_LIBRARY=" + Path("library.sqlite");
      std::vector<char*> argv = {const_cast<char*>(kLibraryTool.c_str())};
      for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      char* environment[] = {const_cast<char*>(library.c_str()), nullptr};
      execve(kLibraryTool.c_str(), argv.data(), environment);
      _exit(127);
    }
    return pid;
  }
  // The exit status, or -1 when it did not end within 60 s (it is then killed).
  static int Wait(pid_t pid) {
    for (int waits = 0; waits < 6000; ++waits) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
};

TEST_F(LibraryAnalyseTest, AKillHalfwayLeavesTheLibraryWholeAndTheNextAnalyseGoesOn) {
  ImportBanks(12, 0);
  ASSERT_EQ(Sql("SELECT count(*) FROM sounds"), "1200");
  pid_t analyse = Start({"analyse", "--jobs", "1"});
  // Killed once a batch or more has been committed.
  std::string stored = "0";
  for (int waits = 0; waits < 3000 && stored == "0"; ++waits) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stored = Sql("SELECT count(*) FROM fingerprints");
  }
  kill(analyse, SIGKILL);
  int status = 0;
  waitpid(analyse, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "analyse ended before it was killed";
  EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
  const int kept = std::stoi(Sql("SELECT count(*) FROM fingerprints"));
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 1200);

  ToolRun again = Library({"analyse"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "tulvex-library: " + std::to_string(1200 - kept) + " sounds analysed, " +
                           std::to_string(kept) + " up to date\n");
  EXPECT_EQ(Sql("SELECT count(*) FROM fingerprints"), "1200");
}

TEST_F(LibraryAnalyseTest, AnAnalyseAndAnImportAtOnceBothLand) {
  ImportBanks(6, 0);
  pid_t analyse = Start({"analyse", "--jobs", "2"});
  std::vector<std::string> arguments = {"import"};
  for (int b = 20; b < 22; ++b) {
    std::string name = "bank" + std::to_string(b) + ".TVX";
    WriteBytes(Path(name), MakeBank(b * 100));
    arguments.push_back(name);
  }
  ToolRun import = Library(arguments);
  EXPECT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(Wait(analyse), 0);
  EXPECT_EQ(Sql("SELECT count(*) FROM sounds"), "800");
  // The import took its own sounds' fingerprints, the analyse the others.
  EXPECT_EQ(Sql("SELECT count(*) FROM sounds s JOIN fingerprints f ON f.sound = s.id"), "800");
  EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
}

}  // namespace
