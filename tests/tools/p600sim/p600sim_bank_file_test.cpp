// tulvex-p600sim's bank files: its programs into a file of any format and back, through the safe
// replacement, and the files it refuses.
#include "tools/p600sim/p600sim_bank_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "interchange/interchange_fixture.h"

namespace {

using namespace interchange_test;

// An instrument whose programs differ from the demo bank's in every byte.
SimulatedProphet ChangedProphet() {
  SimulatedProphet prophet;
  for (int n = 0; n < kPatchCount; ++n)
    for (int i = 0; i < kRecordSize; ++i)
      prophet.Program(n)[i] = static_cast<uint8_t>(15 - DemoProgram(n)[i]);
  return prophet;
}

TEST(SimulatorBankFile, EveryFormatSavesTheProgramsAndLoadsThemBack) {
  ScratchDirectory scratch;
  const SimulatedProphet saved = ChangedProphet();
  for (const char* name : {"out.TVX", "out.tvx", "out.syx", "out.mid", "out.json"}) {
    SCOPED_TRACE(name);
    std::string path = scratch / name;
    ASSERT_EQ(SaveBankFile(saved, path), "");
    SimulatedProphet loaded;
    interchange::ReadReport report = LoadBankFile(loaded, path);
    ASSERT_TRUE(report.ok()) << report.error;
    for (int n = 0; n < kPatchCount; ++n) EXPECT_EQ(loaded.Program(n), saved.Program(n)) << n;
  }
  // The .TVX is the bank file tulvex saves: names "Program  0" to "Program 99", then the record.
  Bytes tvx = ReadFile(scratch / "out.TVX");
  ASSERT_EQ(tvx.size(), 4200u);
  EXPECT_EQ(std::string(tvx.begin() + 42 * 7, tvx.begin() + 42 * 7 + 10), "Program  7");
  EXPECT_EQ(Bytes(tvx.begin() + 42 * 7 + 10, tvx.begin() + 42 * 8),
            Bytes(saved.Program(7).begin(), saved.Program(7).end()));
}

// A short file gives the programs it holds; the others keep what the instrument held.
TEST(SimulatorBankFile, AShortFileReplacesOnlyTheProgramsItHolds) {
  ScratchDirectory scratch;
  Bytes bytes(42 * 3 + 20, 0);
  for (int n : {0, 2}) {
    bytes[42 * n] = 'A';
    bytes[42 * n + 10 + 31] = 0x09;
  }
  WriteFile(scratch / "short.TVX", bytes);
  SimulatedProphet prophet;
  interchange::ReadReport report = LoadBankFile(prophet, scratch / "short.TVX");
  ASSERT_TRUE(report.ok()) << report.error;
  EXPECT_FALSE(report.warnings.empty());  // the part-record at the end
  for (int n = 0; n < kPatchCount; ++n) {
    PatchRecord expected = DemoProgram(n);
    if (n == 0 || n == 2) expected = PatchRecord{}, expected[31] = 0x09;
    EXPECT_EQ(prophet.Program(n), expected) << n;
  }
}

TEST(SimulatorBankFile, FilesThatCannotBeUsedAreRefusedWithTheReason) {
  ScratchDirectory scratch;
  WriteFile(scratch / "empty.TVX", {});
  WriteFile(scratch / "bank.bin", Bytes(4200, 'A'));
  // The list of extensions after "unknown extension" is the formats room's.
  const std::string kUnknown = "unknown extension: ";
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {scratch / "empty.TVX", "the file holds no program"},
      {scratch / "missing.TVX", "No such file or directory"},
      {scratch / "bank.bin", kUnknown},
      {scratch.path() + "/", kUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SimulatedProphet prophet;
    std::string error = LoadBankFile(prophet, c.path).error;
    EXPECT_EQ(c.error == kUnknown ? error.substr(0, kUnknown.size()) : error, c.error);
    for (int n = 0; n < kPatchCount; ++n) EXPECT_EQ(prophet.Program(n), DemoProgram(n));
  }
  EXPECT_EQ(SaveBankFileProblem(scratch / "bank.bin").substr(0, kUnknown.size()), kUnknown);
  EXPECT_EQ(SaveBankFileProblem(scratch / "no/such/out.TVX"),
            "its folder " + scratch.path() + "/no/such does not exist");
  EXPECT_EQ(SaveBankFileProblem(scratch / "out.TVX"), "");
}

// A full disk, made by a file-size limit in a child process: the save fails with the reason
// and the old file stays whole, with no temporary file left beside it.
TEST(SimulatorBankFile, AFullDiskFailsTheSaveAndTheOldFileStays) {
  ScratchDirectory scratch;
  const std::string path = scratch / "after.TVX";
  const Bytes old_bytes(4200, 0x5A);
  WriteFile(path, old_bytes);
  auto save_under_limit = [&] {
    rlimit limit{2000, 2000};
    std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    std::string problem = SaveBankFile(ChangedProphet(), path);
    _exit(problem == "write failed (File too large); the file is unchanged" ? 0 : 3);
  };
  EXPECT_EXIT(save_under_limit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(path), old_bytes);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) files += !entry.is_directory();
  EXPECT_EQ(files, 1);
}

}  // namespace
