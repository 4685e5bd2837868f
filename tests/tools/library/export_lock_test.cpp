// export --into BANK changes the bank under the bank file's lock: it waits for another writer,
// even one that replaced the file meanwhile, keeps that writer's change, and after too long a
// wait gives up with one line and leaves the file as it was. Every writer of a bank takes the
// lock: export OUT and restore too.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "command_line.h"
#include "interchange/bank_file_lock.h"
#include "interchange/bank_io.h"
#include "library/library_fixture.h"

namespace library_test {
namespace {

class ExportLockTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    PatchBankData sounds{};
    SetName(sounds, 0, "Brass 1");
    sounds.records[0] = RecordOf({{25, 90}});
    ASSERT_TRUE(Import({Write("sounds.TVX", sounds)}).ok());
    SetName(target_, 5, "Old");
    target_path_ = Write("target.TVX", target_);
  }
  void TearDown() override {
    interchange::SetLockWaitMilliseconds(10'000);
    LibraryTest::TearDown();
  }
  int Export(std::string& err) {
    std::ostringstream out, errors;
    int status = library_tool::RunLibraryTool(
        {"--library", LibraryFile(), "export", "brass", "--into", target_path_, "--at", "50"}, out,
        errors, false);
    err = errors.str();
    return status;
  }
  std::string NameIn(const PatchBankData& bank, int n) { return bank.names[n].data(); }
  PatchBankData ReadTarget() {
    PatchBankData bank{};
    EXPECT_TRUE(interchange::ReadBankFile(target_path_, bank).ok());
    return bank;
  }

  PatchBankData target_{};
  std::string target_path_;
};

TEST_F(ExportLockTest, AnotherWritersChangeIsKept) {
  // The first writer holds the bank and replaces it; a second one takes the new file's lock
  // before the first lets go, and writes what it read then. The export waits for both.
  interchange::BankFileLock first;
  ASSERT_EQ(first.Acquire(target_path_), "");
  int status = -1;
  std::string err;
  std::thread exporter([&] { status = Export(err); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  SetName(target_, 7, "First");
  ASSERT_EQ(interchange::WriteBankFile(target_path_, target_), "");
  interchange::BankFileLock second;
  ASSERT_EQ(second.Acquire(target_path_), "");
  PatchBankData seen = ReadTarget();
  first.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  SetName(seen, 8, "Second");
  ASSERT_EQ(interchange::WriteBankFile(target_path_, seen), "");
  second.Release();
  exporter.join();

  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(err, "tulvex-library: exported 1 sound into patches 50-50 of " + target_path_ + "\n");
  PatchBankData after = ReadTarget();
  EXPECT_EQ(NameIn(after, 5), "Old");
  EXPECT_EQ(NameIn(after, 7), "First");
  EXPECT_EQ(NameIn(after, 8), "Second");
  EXPECT_EQ(NameIn(after, 50), "Brass 1");
  EXPECT_EQ(after.records[50], RecordOf({{25, 90}}));
}

TEST_F(ExportLockTest, ALockHeldTooLongFailsTheExportAndTheBankStays) {
  interchange::SetLockWaitMilliseconds(200);
  Bytes before = ReadFile(target_path_);
  interchange::BankFileLock holder;
  ASSERT_EQ(holder.Acquire(target_path_), "");
  std::string err;
  EXPECT_EQ(Export(err), 1);
  EXPECT_EQ(err, "tulvex-library: " + target_path_ +
                     ": another program is changing this file (waited 200 ms); nothing written\n");
  EXPECT_EQ(ReadFile(target_path_), before);
}

TEST_F(ExportLockTest, ExportAndRestoreIntoALockedBankWaitAndWriteNothing) {
  std::string error;
  PatchBankData received{};
  SetName(received, 0, "Received");
  received.records[0] = RecordOf({{25, 90}});
  ASSERT_EQ(Lib().AddSnapshot(received, 1000, error), 1) << error;
  library_.reset();
  interchange::SetLockWaitMilliseconds(100);
  Bytes before = ReadFile(target_path_);
  interchange::BankFileLock holder;
  ASSERT_EQ(holder.Acquire(target_path_), "");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"restore", "1", target_path_}, {"export", "brass", target_path_}}) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> arguments = {"--library", LibraryFile()};
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::ostringstream out, errors;
    EXPECT_EQ(library_tool::RunLibraryTool(arguments, out, errors, false), 1);
    EXPECT_EQ(errors.str(), "tulvex-library: " + target_path_ +
                                ": another program is changing this file (waited 100 ms); nothing written\n");
    EXPECT_EQ(ReadFile(target_path_), before);
  }
}

}  // namespace
}  // namespace library_test
