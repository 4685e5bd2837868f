// Reading and building bank file records: whatever the file holds, the bank gets exactly the
// whole records it has, empty records skipped.
#include "interchange/bank_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "support/files_fixture.h"

namespace {

std::vector<int> loaded_slots;
void NoteLoaded(int n) { loaded_slots.push_back(n); }

using BankFileTest = FilesTest;

// Loads `bytes` through a real file into a bank filled with seed 1; gives the reader's result.
int LoadBytes(const Bytes& bytes) {
  FilesTest::WriteFile("IN.TVX", bytes);
  std::FILE* file = std::fopen("IN.TVX", "rb");
  EXPECT_NE(file, nullptr);
  loaded_slots.clear();
  int status = ReadBankFile(file, NoteLoaded);
  std::fclose(file);
  return status;
}

TEST_F(BankFileTest, WholeRecordsLoadTheRestOfTheBankStays) {
  FillBank(2);
  const Bytes other = BankBytes();  // a different bank, as a file
  const PatchBankData other_bank = PatchBank;
  FillBank(1);
  const PatchBankData before = PatchBank;

  struct Case {
    const char* what;
    size_t size;        // bytes of `other` in the file (more than 4200: padded with 0xEE)
    int loaded;         // slots 0 .. loaded - 1 come from the file
  };
  const std::vector<Case> cases = {
      {"empty file", 0, 0},
      {"part of one record", 41, 0},
      {"one record", 42, 1},
      {"one byte short", kBankFileSize - 1, 99},
      {"exactly a bank", kBankFileSize, 100},
      {"a bank and 21 bytes", kBankFileSize + 21, 100},
      {"a bank and a record more", kBankFileSize + 42, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatchBank = before;
    Bytes bytes(other.begin(), other.begin() + std::min<size_t>(c.size, other.size()));
    bytes.resize(c.size, 0xEE);
    EXPECT_EQ(LoadBytes(bytes), 0);
    EXPECT_EQ(static_cast<int>(loaded_slots.size()), c.loaded);
    for (int n = 0; n < kPatchCount; ++n) {
      const PatchBankData& expected = n < c.loaded ? other_bank : before;
      ASSERT_EQ(PatchBank.names[n], expected.names[n]) << n;
      ASSERT_EQ(PatchBank.records[n], expected.records[n]) << n;
    }
  }
}

TEST_F(BankFileTest, ANulFirstByteLeavesTheSlotAndTheReadGoesOn) {
  FillBank(1);
  const PatchBankData before = PatchBank;
  Bytes bytes(3 * kBankFileRecordSize, 0x07);
  bytes[kBankFileRecordSize] = 0;  // record 1: name starts with NUL, its patch bytes still there
  EXPECT_EQ(LoadBytes(bytes), 0);
  EXPECT_EQ(loaded_slots, (std::vector<int>{0, 2}));
  EXPECT_EQ(PatchBank.names[1], before.names[1]);
  EXPECT_EQ(PatchBank.records[1], before.records[1]);
  // Any bytes are a name and a record, unchecked; the name ends after its 10 bytes.
  PatchName seven{};
  for (int i = 0; i < kNameLength; ++i) seven[i] = 7;
  EXPECT_EQ(PatchBank.names[2], seven);
  PatchRecord sevens;
  sevens.fill(7);
  EXPECT_EQ(PatchBank.records[2], sevens);
  EXPECT_EQ(PatchBank.names[3], before.names[3]);
}

TEST_F(BankFileTest, RecordsHoldTenNameBytesExactly) {
  PatchBank.names[4] = {'P', 'A', 'D', ' ', ' ', 0, 'x', 0, 0, 0, 'z'};  // byte 10 is not stored
  PatchBank.records[4].fill(9);
  BankFileRecord record = BuildBankFileRecord(4);
  EXPECT_EQ(Bytes(record.begin(), record.begin() + 10), (Bytes{'P', 'A', 'D', ' ', ' ', 0, 'x', 0, 0, 0}));
  EXPECT_EQ(Bytes(record.begin() + 10, record.end()), Bytes(32, 9));
  EXPECT_EQ(TakeBankFileRecord(record, 5), 1);
  EXPECT_EQ(PatchBank.names[5], (PatchName{'P', 'A', 'D', ' ', ' ', 0, 'x', 0, 0, 0, 0}));
  EXPECT_EQ(PatchBank.records[5], PatchBank.records[4]);
}

TEST_F(BankFileTest, AReadErrorIsNotTheEndOfTheFile) {
  ASSERT_EQ(mkdir("DIR.TVX", 0755), 0);
  std::FILE* file = std::fopen("DIR.TVX", "rb");  // opens, but cannot be read
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadBankFile(file, nullptr), -1);
  std::fclose(file);
}

}  // namespace
