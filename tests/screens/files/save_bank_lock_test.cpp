// The Save screen writes its file under the bank file's lock: it waits for a tulvex-bank that is
// changing the file, and a lock held too long fails the save as a file that cannot be created.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "interchange/bank_file_lock.h"
#include "screens/common/messages_fixture.h"
#include "screens/files/save_bank.h"
#include "support/files_fixture.h"

namespace {

class SaveBankLockTest : public FilesTest {
 public:
  void SetUp() override {
    FilesTest::SetUp();
    FillBank(3);
    WriteFile("OLD.TVX", old_bytes);
    interchange::SetLockWaitMilliseconds(200);
  }
  void TearDown() override {
    interchange::SetLockWaitMilliseconds(10'000);
    FilesTest::TearDown();
  }
  void SaveOverOld() {
    terminal.Press({Key('Y'), Key('Y')});
    terminal.Type("OLD.TVX");
    terminal.Press({key::kEnter, Key('Y'), key::kEnter});
  }
  Bytes old_bytes = Bytes(kBankFileSize, 0x5A);
};

TEST_F(SaveBankLockTest, AHeldLockFailsTheSaveAndTheFileStaysAsItWas) {
  int holder = open("OLD.TVX", O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  SaveOverOld();
  EXPECT_TRUE(Run(SaveBank));
  EXPECT_EQ(ErrorText(LastFrame()), ExpectedMessage("Cannot Open File!!!"));
  EXPECT_EQ(ReadFile("OLD.TVX"), old_bytes);
  EXPECT_EQ(Listing(), std::vector<std::string>{"OLD.TVX"});
  close(holder);
}

TEST_F(SaveBankLockTest, ALockLetGoInTimeIsWaitedFor) {
  int holder = open("OLD.TVX", O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  std::thread let_go([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    close(holder);
  });
  SaveOverOld();
  EXPECT_TRUE(Run(SaveBank));
  let_go.join();
  EXPECT_EQ(ReadFile("OLD.TVX"), BankBytes());
}

}  // namespace
