// The temporary file of a replacement is held for the signal path while it exists, and only then.
#include "interchange/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files_fixture.h"
#include "system/temporary_file_hold.h"

namespace {

namespace fs = std::filesystem;

using FileReplacementTest = FilesTest;

// Names in the working directory that begin with `prefix`.
std::vector<std::string> NamesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().rfind(prefix, 0) == 0)
      names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(FileReplacementTest, ASignalDuringTheWriteRemovesTheTemporaryFile) {
  FileReplacement file;
  ASSERT_EQ(file.Begin("BANK.TVX"), 0);
  ASSERT_EQ(file.Write("abc", 3), 0);
  ASSERT_EQ(NamesStartingWith("BANK.TVX.tmp").size(), 1u);
  sys::RemoveHeldTemporaryFile();  // what the terminating-signal handler does
  EXPECT_EQ(Listing(), std::vector<std::string>{});
}

// Once the file has its name, or the new contents were dropped, nothing is held: a later signal
// removes nothing, not even a new file that happens to take the temporary name.
TEST_F(FileReplacementTest, NothingIsHeldAfterCommitOrAbandon) {
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "abandon");
    FileReplacement file;
    ASSERT_EQ(file.Begin("BANK.TVX"), 0);
    std::vector<std::string> temporary = NamesStartingWith("BANK.TVX.tmp");
    ASSERT_EQ(temporary.size(), 1u);
    ASSERT_EQ(file.Write("abc", 3), 0);
    if (commit) {
      ASSERT_EQ(file.Commit(), 0);
    } else {
      file.Abandon();
    }
    std::ofstream(temporary[0]) << "someone else's";
    sys::RemoveHeldTemporaryFile();
    EXPECT_TRUE(fs::exists(temporary[0]));
    EXPECT_EQ(fs::exists("BANK.TVX"), commit);
    fs::remove(temporary[0]);
    fs::remove("BANK.TVX");
  }
}

}  // namespace
