// Standard output on a full disk (/dev/full): every program and subcommand that prints says it
// could not, and fails, instead of ending with status 0 having written nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "simulator_process.h"
#include "tool_run.h"

namespace {

const std::string kBinaries = TULVEX_BINARY_DIR;

// `command` (a program of the build and its arguments, quoted for the shell) with standard
// output on /dev/full.
ToolRun ToFullDisk(const std::string& command, const std::string& folder) {
  return RunTool("/bin/sh", {"-c", "exec " + kBinaries + "/" + command + " >/dev/full"}, folder, "",
                 {{"TULVEX_LIBRARY", folder + "/library.sqlite"}});
}

class FullOutputTest : public ScratchFolderTest {};

TEST_F(FullOutputTest, EveryProgramThatPrintsFailsOnAFullDisk) {
  // A bank of 100 sounds, two of them near each other, in a library with one snapshot.
  Bytes bank;
  for (int n = 0; n < 100; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Tone %-5d", n);
    bank.insert(bank.end(), name, name + 10);
    bank.push_back(static_cast<uint8_t>(n % 16));
    bank.push_back(static_cast<uint8_t>(n < 2 ? 0 : n / 16 + 1));
    for (int i = 2; i < 32; ++i) bank.push_back(static_cast<uint8_t>(n < 2 ? 3 : (n * 7 + i) % 16));
  }
  std::string bank_file = Path("bank.TVX");
  WriteBytes(bank_file, bank);
  std::vector<std::pair<std::string, std::string>> library = {{"TULVEX_LIBRARY", Path("library.sqlite")}};
  ASSERT_EQ(RunTool(kBinaries + "/tulvex-library", {"import", bank_file}, directory_, "", library).status, 0);
  {
    SimulatorProcess simulator(kBinaries + "/tulvex-p600sim", {"--bank", bank_file});
    ASSERT_FALSE(simulator.path().empty());
    ToolRun received = RunTool(kBinaries + "/tulvex-library", {"receive", "--midi", simulator.path()},
                               directory_, "", library);
    ASSERT_EQ(received.status, 0) << received.err;
  }
  ToolRun found = RunTool(kBinaries + "/tulvex-library", {"search", "--limit", "1"}, directory_, "", library);
  ASSERT_EQ(found.status, 0) << found.err;
  std::string id = found.out.substr(0, found.out.find(' '));

  const std::vector<std::string> commands = {
      "tulvex-bank list bank.TVX",
      "tulvex-bank list --json bank.TVX",
      "tulvex-bank show bank.TVX 3",
      "tulvex-bank upload --dry-run bank.TVX",
      "tulvex-bank print --printer - bank.TVX 0",
      "tulvex-bank convert bank.TVX --format json -",
      "tulvex-bank --help",
      "tulvex-library search",
      "tulvex-library search --json",
      "tulvex-library show " + id,
      "tulvex-library stats",
      "tulvex-library dupes",
      "tulvex-library snapshots",
      "tulvex-library history 3",
      "tulvex-library --help",
      "tulvex --help",
      "tulvex --version",
      "tulvex-p600sim --help",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    // Each prints something when it can.
    ToolRun printed = RunTool("/bin/sh", {"-c", "exec " + kBinaries + "/" + command}, directory_, "", library);
    ASSERT_EQ(printed.status, 0) << printed.err;
    ASSERT_NE(printed.out, "");
    ToolRun run = ToFullDisk(command, directory_);
    EXPECT_EQ(run.status, 1);
    std::string program = command.substr(0, command.find(' '));
    if (command.find("--printer -") != std::string::npos) {
      EXPECT_EQ(run.err, "tulvex-bank: printer -: Cannot Open Printer! (it could not be opened or refused the pages)\n");
    } else {
      EXPECT_EQ(run.err, program + ": standard output: write failed (No space left on device)\n");
    }
  }
}

}  // namespace
