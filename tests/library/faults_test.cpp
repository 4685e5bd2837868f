// Faults during an import: killed, the disk full, two imports at once, a search meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "library_fixture.h"

namespace library_test {
namespace {

class FaultsTest : public LibraryTest {
 protected:
  // `count` .TVX files of 100 sounds each in folder `name`, none shared with another folder.
  std::string Folder(const std::string& name, int count, int seed) {
    for (int f = 0; f < count; ++f) {
      PatchBankData bank{};
      for (int n = 0; n < kPatchCount; ++n) {
        SetName(bank, n, "Snd " + std::to_string(f) + "." + std::to_string(n));
        bank.records[static_cast<size_t>(n)] = SeededRecord(seed + f * kPatchCount + n);
      }
      Write(name + "/bank" + std::to_string(f) + ".TVX", bank);
    }
    return Path(name);
  }

  // The library's integrity check and sound count, read by plain SQLite.
  std::pair<std::string, int64_t> Check() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
    std::string integrity;
    int64_t sounds = -1;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW)
      integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sounds", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) sounds = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return {integrity, sounds};
  }

  // Runs `work` in a child process with its own connection; its exit status.
  int InChild(const std::function<int()>& work, const std::function<void(pid_t)>& meanwhile = {}) {
    library_.reset();
    pid_t pid = fork();
    if (pid == 0) _exit(work());
    if (meanwhile) meanwhile(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

TEST_F(FaultsTest, AKilledImportLeavesTheLibraryAsItWas) {
  ASSERT_TRUE(Import({Folder("before", 2, 0)}).ok());
  std::string folder = Folder("many", 40, 100'000);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  int status = InChild(
      [&] {
        std::string error;
        auto library = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
        library->Import({folder}, [&](int done, int) {
          if (done == 30) {
            // Well inside the transaction: say so, and wait for the end.
            if (write(ready[1], "k", 1) != 1) _exit(3);
            for (;;) pause();
          }
        });
        return 4;
      },
      [&](pid_t pid) {
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        kill(pid, SIGKILL);
      });
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(Check(), (std::pair<std::string, int64_t>{"ok", 200}));
  // The library opens and takes the same import whole.
  library::ImportSummary summary = Import({folder});
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.new_sounds, 4000);
  EXPECT_EQ(Check(), (std::pair<std::string, int64_t>{"ok", 4200}));
}

TEST_F(FaultsTest, AFullDiskFailsTheImportInOneLineAndKeepsTheLibrary) {
  ASSERT_TRUE(Import({Folder("before", 2, 0)}).ok());
  std::string folder = Folder("many", 40, 100'000);
  int message[2];
  ASSERT_EQ(pipe(message), 0);
  int status = InChild([&] {
    std::string error;
    auto library = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
    if (!library) return 5;
    // No file of this process may grow past 256 KiB: the write-ahead log fills it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{256 << 10, 256 << 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    library::ImportSummary summary = library->Import({folder});
    std::string line = summary.error + "\n";
    if (write(message[1], line.data(), line.size()) < 0) return 6;
    return summary.ok() ? 0 : 1;
  });
  close(message[1]);
  char text[512] = {};
  ssize_t got = read(message[0], text, sizeof text - 1);
  close(message[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ASSERT_GT(got, 0);
  std::string line(text, static_cast<size_t>(got));
  EXPECT_NE(line.find("; the library is as it was\n"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_EQ(Check(), (std::pair<std::string, int64_t>{"ok", 200}));
}

TEST_F(FaultsTest, TwoImportsAtOnceBothLand) {
  std::string first = Folder("first", 20, 0), second = Folder("second", 20, 100'000);
  ASSERT_TRUE(Import({Folder("start", 1, 500'000)}).ok());  // the library made
  library_.reset();
  std::mutex mutex;
  std::condition_variable changed;
  bool first_inside = false;
  library::ImportSummary a, b;
  std::thread one([&] {
    std::string error;
    auto library = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
    a = library->Import({first}, [&](int done, int) {
      if (done != 5) return;
      {
        std::lock_guard<std::mutex> lock(mutex);
        first_inside = true;
      }
      changed.notify_all();
      // The second starts while this one holds the write lock.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
  });
  std::thread two([&] {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return first_inside; });
    }
    std::string error;
    auto library = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
    b = library->Import({second});
  });
  one.join();
  two.join();
  EXPECT_TRUE(a.ok()) << a.error;
  EXPECT_TRUE(b.ok()) << b.error;
  EXPECT_EQ(a.new_sounds + b.new_sounds, 4000);
  EXPECT_EQ(Check(), (std::pair<std::string, int64_t>{"ok", 4100}));
}

TEST_F(FaultsTest, ASearchDuringAnImportSeesTheLibraryBeforeIt) {
  ASSERT_TRUE(Import({Folder("before", 1, 0)}).ok());
  std::string folder = Folder("many", 10, 100'000);
  library_.reset();
  std::mutex mutex;
  std::condition_variable changed;
  bool inside = false, searched = false;
  std::thread importer([&] {
    std::string error;
    auto library = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
    library::ImportSummary summary = library->Import({folder}, [&](int done, int) {
      if (done != 5) return;
      std::unique_lock<std::mutex> lock(mutex);
      inside = true;
      changed.notify_all();
      changed.wait(lock, [&] { return searched; });
    });
    EXPECT_TRUE(summary.ok()) << summary.error;
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return inside; });
  }
  std::string error;
  auto reader = library::Library::Open(LibraryFile(), library::OpenMode::kExisting, error);
  ASSERT_TRUE(reader) << error;
  library::SearchResult during = reader->Search("snd", 0);
  EXPECT_TRUE(during.ok()) << during.error;
  EXPECT_EQ(during.rows.size(), 100u);
  {
    std::lock_guard<std::mutex> lock(mutex);
    searched = true;
  }
  changed.notify_all();
  importer.join();
  EXPECT_EQ(reader->Search("snd", 0).rows.size(), 1100u);
}

}  // namespace
}  // namespace library_test
