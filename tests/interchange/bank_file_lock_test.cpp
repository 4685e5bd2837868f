// The bank file's lock: a second writer waits for the first, gives up after the wait with one
// line, follows a file that the first replaced, and locks a file not there yet by its folder.
#include "interchange/bank_file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "interchange/interchange_fixture.h"

namespace {

using namespace interchange;
using namespace interchange_test;

class BankFileLockTest : public testing::Test {
 protected:
  void SetUp() override { SetLockWaitMilliseconds(300); }
  void TearDown() override { SetLockWaitMilliseconds(10'000); }
  ScratchDirectory scratch;
};

TEST_F(BankFileLockTest, ASecondWriterWaitsThenGivesUp) {
  std::string path = scratch / "bank.TVX";
  WriteFile(path, Bytes(4200, 1));
  BankFileLock first, second;
  ASSERT_EQ(first.Acquire(path), "");
  auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(second.Acquire(path), "another program is changing this file (waited 300 ms)");
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
  first.Release();
  EXPECT_EQ(second.Acquire(path), "");
}

TEST_F(BankFileLockTest, TheLockFollowsAReplacedFile) {
  std::string path = scratch / "bank.json";
  WriteFile(path, Bytes(10, 1));
  BankFileLock first;
  ASSERT_EQ(first.Acquire(path), "");
  std::string result = "unset";
  std::thread second_writer([&] {
    BankFileLock second;
    result = second.Acquire(path);
    // Held on the file the name now gives: a third writer cannot take that one.
    int third = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(flock(third, LOCK_EX | LOCK_NB), 0);
    close(third);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  WriteFile(scratch / "new.json", Bytes(10, 2));
  ASSERT_EQ(std::rename((scratch / "new.json").c_str(), path.c_str()), 0);
  first.Release();
  second_writer.join();
  EXPECT_EQ(result, "");
}

TEST_F(BankFileLockTest, AFileNotThereYetIsLockedByItsFolder) {
  std::string path = scratch / "new.TVX";
  BankFileLock first, second;
  ASSERT_EQ(first.Acquire(path), "");
  EXPECT_NE(second.Acquire(path), "");
  first.Release();
  EXPECT_EQ(second.Acquire(path), "");
  // Nothing to lock where no file can be: the write names the reason.
  BankFileLock nowhere;
  EXPECT_EQ(nowhere.Acquire(scratch / "missing/bank.TVX"), "");
}

}  // namespace
