// The bank file named on tulvex's command line: read into the bank as Load would, or one line on
// standard error and the bank untouched when the file cannot be used.
#include "app/bank_at_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "bank/patch_bank.h"
#include "interchange/interchange_fixture.h"
#include "screens/files/seen_bank_files.h"

namespace {

using namespace interchange_test;

class BankAtStart : public ::testing::Test {
 protected:
  void SetUp() override { PatchBank = {}; }
  void TearDown() override { PatchBank = {}; }
  ScratchDirectory scratch_;
};

std::string NameOf(int n) { return std::string(PatchBank.names[n].data(), kNameLength); }

TEST_F(BankAtStart, ASysExFileFillsItsProgramsWithGeneratedNames) {
  // Program 5: record byte 0 = 0x0A, byte 31 = 0x03; program 9: all zero but byte 1 = 0x0F.
  Bytes bytes = FromHex(
      "F0 01 02 05\n"
      "0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03\n"
      "F7\n"
      "F0 01 02 09\n"
      "00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
      "F7\n");
  std::string path = scratch_ / "Bank.SYX";
  WriteFile(path, bytes);
  std::ostringstream err;
  ASSERT_TRUE(OpenBankAtStart(path, err)) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(PatchBank.records[5][0], 0x0A);
  EXPECT_EQ(PatchBank.records[5][31], 0x03);
  EXPECT_EQ(PatchBank.records[9][1], 0x0F);
  EXPECT_EQ(NameOf(5), "Patch   5 ");
  EXPECT_EQ(NameOf(9), "Patch   9 ");
  EXPECT_EQ(PatchBank.names[0][0], '\0');  // a program the file lacks stays empty
  EXPECT_EQ(PatchBank.records[0], PatchRecord{});
}

// The file read at start is the one Save asks about when another program has changed it since.
TEST_F(BankAtStart, TheFileReadIsNotedForSave) {
  ForgetSeenBankFiles();
  Bytes bytes(4200, 0);
  bytes[0] = 'A';
  std::string path = scratch_ / "SEEN.TVX";
  WriteFile(path, bytes);
  std::ostringstream err;
  ASSERT_TRUE(OpenBankAtStart(path, err)) << err.str();
  EXPECT_FALSE(BankFileChangedSinceSeen(path));
  bytes.push_back(0);
  WriteFile(path, bytes);
  EXPECT_TRUE(BankFileChangedSinceSeen(path));
  ForgetSeenBankFiles();
}

TEST_F(BankAtStart, ATvxFileGivesItsNames) {
  Bytes bytes(4200, 0);
  std::string name = "STRINGS 1 ";
  std::copy(name.begin(), name.end(), bytes.begin() + 42 * 7);
  bytes[42 * 7 + 10] = 0x04;
  std::string path = scratch_ / "MY.TVX";
  WriteFile(path, bytes);
  std::ostringstream err;
  ASSERT_TRUE(OpenBankAtStart(path, err)) << err.str();
  EXPECT_EQ(NameOf(7), name);
  EXPECT_EQ(PatchBank.records[7][0], 0x04);
}

TEST_F(BankAtStart, AnUnusableFileIsOneLineAndLeavesTheBank) {
  std::string empty_tvx = scratch_ / "EMPTY.TVX";
  WriteFile(empty_tvx, Bytes(4200, 0));  // 100 empty records
  std::string empty_syx = scratch_ / "empty.syx";
  WriteFile(empty_syx, {});
  std::string noise = scratch_ / "noise.syx";
  WriteFile(noise, {0x90, 0x40, 0x7F});  // a note, no SysEx at all
  std::string folder = scratch_ / "folder.json";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::string missing = scratch_ / "missing.mid";

  PatchBank.names[3][0] = 'K';  // what was there before survives every failure
  for (const std::string& path : {empty_tvx, empty_syx, noise, folder, missing}) {
    std::ostringstream err;
    EXPECT_FALSE(OpenBankAtStart(path, err)) << path;
    const std::string line = err.str();
    EXPECT_EQ(line.rfind("tulvex: " + path + ": ", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(PatchBank.names[3][0], 'K') << path;
  }
  std::ostringstream err;
  OpenBankAtStart(missing, err);
  EXPECT_EQ(err.str(), "tulvex: " + missing + ": No such file or directory\n");
}

}  // namespace
