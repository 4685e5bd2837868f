// The command-line programs run as a user's shell would run them: a scratch folder of their own
// for each test, and a run with its standard output and error kept and its exit status.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

struct ToolRun {
  int status = -1;  // the exit status; -1 when the program was killed or did not exit
  std::string out, err;
};

// `program` with `arguments`, started in `folder` with standard input from the file `input`
// (else the test's own) and the variables of `environment` set; its output goes through files in
// `folder`. A run that has not ended after 20 s is killed and gives status -1.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& folder, const std::string& input = "",
                const std::vector<std::pair<std::string, std::string>>& environment = {});

// A test with a scratch folder of its own under /tmp, removed afterwards.
class ScratchFolderTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }

  std::string directory_;
};
