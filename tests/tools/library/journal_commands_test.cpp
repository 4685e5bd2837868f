// log, undo and redo on the command line: what each says, and export --into undone.
#include <gtest/gtest.h>

#include <sstream>

#include "command_line.h"
#include "library/library_fixture.h"

namespace library_test {
namespace {

class JournalCommandsTest : public LibraryTest {
 protected:
  int Run(std::vector<std::string> arguments, std::string* out = nullptr) {
    arguments.insert(arguments.begin(), {"--library", LibraryFile()});
    std::ostringstream output, errors;
    int status = library_tool::RunLibraryTool(arguments, output, errors, false);
    if (out) *out = output.str();
    err = errors.str();
    return status;
  }
  std::string err;
};

TEST_F(JournalCommandsTest, LogUndoAndRedoSayWhatTheyDid) {
  PatchBankData bank{};
  SetName(bank, 0, "Brass 1");
  bank.records[0] = RecordOf({{25, 90}});
  ASSERT_TRUE(Import({Write("sounds.TVX", bank)}).ok());
  library_.reset();
  std::string id = library::SoundIdHex(library::SoundIdOf(bank.records[0])).substr(0, 8);
  PatchBankData target{};
  SetName(target, 5, "Old");
  std::string target_path = Write("target.TVX", target);
  Bytes before = ReadFile(target_path);

  ASSERT_EQ(Run({"tag", id, "+warm"}), 0) << err;
  ASSERT_EQ(Run({"export", "brass", "--into", target_path, "--at", "50"}), 0) << err;
  EXPECT_NE(ReadFile(target_path), before);
  std::string out;
  ASSERT_EQ(Run({"log", "--limit", "2"}, &out), 0) << err;
  // Each line: the date and time (16 columns), the sounds in 6, what.
  std::istringstream lines(out);
  std::vector<std::string> tails;
  for (std::string line; std::getline(lines, line);) tails.push_back(line.size() > 18 ? line.substr(16) : line);
  EXPECT_EQ(tails, (std::vector<std::string>{
                       "       1  exported 1 sound into patches 50-50 of " + target_path,
                       "       1  tagged 1 sound: warm"}));

  ASSERT_EQ(Run({"undo", "2"}), 0) << err;
  EXPECT_EQ(err, "tulvex-library: undone: exported 1 sound into patches 50-50 of " + target_path +
                     "\ntulvex-library: undone: tagged 1 sound: warm\n");
  EXPECT_EQ(ReadFile(target_path), before);
  ASSERT_EQ(Run({"log"}, &out), 0) << err;
  EXPECT_NE(out.find("tagged 1 sound: warm  (undone)\n"), std::string::npos) << out;
  ASSERT_EQ(Run({"redo"}), 0) << err;
  EXPECT_EQ(err, "tulvex-library: redone: tagged 1 sound: warm\n");
  EXPECT_EQ(Run({"redo", "2"}), 1);
  EXPECT_EQ(err, "tulvex-library: only 1 change to redo; nothing redone\n");
  EXPECT_EQ(Run({"undo", "0"}), 2);
}

}  // namespace
}  // namespace library_test
