// Bank files by name: the format by extension in any case, and every write through the safe
// replacement, so a failed write leaves the old file as it was and no temporary file behind.
#include "interchange/bank_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "interchange/bank_format.h"
#include "interchange/interchange_fixture.h"
#include "support/bank_format_lists.h"

namespace {

using namespace interchange;
using namespace interchange_test;

TEST(BankFormat, ChosenByExtensionInAnyCase) {
  struct Case {
    const char* path;
    std::optional<BankFormat> format;
  } cases[] = {
      {"bank.TVX", BankFormat::kTvx},     {"dir/bank.tvx", BankFormat::kTvx},
      {"a.b/BANK.Syx", BankFormat::kSyx}, {"song.MID", BankFormat::kMid},
      {"bank.json", BankFormat::kJson},   {"bank.JSON", BankFormat::kJson},
      {"bank.midi", std::nullopt},        {"bank", std::nullopt},
      {"dir.syx/bank", std::nullopt},     {"bank.syx.bak", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatOfPath(c.path), c.format) << c.path;
}

TEST(BankIo, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  ScratchDirectory scratch;
  std::string path = scratch / "bank.syx";
  WriteFile(path, {1, 2, 3});
  PatchBankData bank{};
  NameEveryPatch(bank);
  bank.records[4][0] = 0x90;  // no SysEx message can carry it
  EXPECT_EQ(WriteBankFile(path, bank),
            "patch 4: record byte 0 is 144, above 127, which a SysEx message cannot carry");
  EXPECT_EQ(ReadFile(path), Bytes({1, 2, 3}));
  EXPECT_NE(WriteBankFile(scratch / "missing/bank.TVX", bank), "");
  EXPECT_EQ(WriteBankFile(scratch / "bank.txt", bank),
            TULVEX_UNKNOWN_EXTENSION);

  bank.records[4][0] = 0x0F;
  EXPECT_EQ(WriteBankFile(path, bank), "");
  EXPECT_EQ(ReadFile(path).size(), 3700u);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(BankIo, ReadingRefusesWhatIsNoBankFile) {
  ScratchDirectory scratch;
  PatchBankData bank{};
  EXPECT_EQ(ReadBankFile(scratch / "none.TVX", bank).error, "No such file or directory");
  EXPECT_EQ(ReadBankFile(scratch.path() + "/.", bank).error,
            TULVEX_UNKNOWN_EXTENSION);
  ASSERT_EQ(mkdir((scratch / "dir.json").c_str(), 0700), 0);
  EXPECT_EQ(ReadBankFile(scratch / "dir.json", bank).error, "Is a directory");
  std::string huge = scratch / "huge.syx";
  WriteFile(huge, {});
  ASSERT_EQ(truncate(huge.c_str(), kLargestBankFile + 1), 0);  // sparse: no disk used
  EXPECT_EQ(ReadBankFile(huge, bank).error, "larger than 64 MiB: not a bank file");
  WriteFile(scratch / "short.TVX", Bytes(4199, 'a'));
  ReadReport report = ReadBankFile(scratch / "short.TVX", bank);
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report.warnings,
            std::vector<std::string>{"4199 bytes, not 4200: 99 whole records read"});
}

// An empty patch (its name begins with a NUL, whatever its record holds) becomes no program and
// no .json entry, and a bank with no patch that holds data replaces no file.
TEST(BankIo, EmptyPatchesAreNeverWritten) {
  ScratchDirectory scratch;
  PatchBankData bank{};
  bank.names[3] = {'L', 'e', 'a', 'd'};
  bank.records[5].fill(0x07);  // no name: empty, although its record holds bits
  bank.names[7][1] = 'x';      // a NUL first, then a letter: empty too
  for (const char* name : {"out.TVX", "out.syx", "out.mid", "out.json"}) {
    SCOPED_TRACE(name);
    std::string path = scratch / name;
    ASSERT_EQ(WriteBankFile(path, bank), "");
    PatchBankData back{};
    ReadReport report = ReadBankFile(path, back);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(report.held, PatchSet().set(3));
    EXPECT_EQ(back.records[5], PatchRecord{});
    EXPECT_EQ(back.names[7][1], '\0');
  }
  EXPECT_EQ(ReadFile(scratch / "out.syx").size(), 37u);

  PatchBankData empty{};
  empty.records[0].fill(0x01);
  for (const char* name : {"out.TVX", "out.syx", "out.mid", "out.json", "new.syx"}) {
    SCOPED_TRACE(name);
    std::string path = scratch / name;
    Bytes before = ReadFile(path);
    EXPECT_EQ(WriteBankFile(path, empty), "no patch holds data; nothing written");
    EXPECT_EQ(ReadFile(path), before);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "new.syx"));
  // The patches asked for hold none: nothing to write either.
  EXPECT_EQ(WriteBankFile(scratch / "out.syx", bank, PatchSet().set(5)),
            "no patch holds data; nothing written");
}

}  // namespace
