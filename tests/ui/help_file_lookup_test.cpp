// Where F1 finds the help file: the current directory's first, then each help directory in turn
// (the installed one beside the program, a build tree's source), a file only where it exists.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/help_service.h"
#include "system/executable_location.h"

namespace {

namespace fs = std::filesystem;

class HelpFileLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tulvex-lookup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* folder : {"here", "installed", "source", "nothing"})
      fs::create_directory(root_ / folder);
    previous_ = fs::current_path();
    fs::current_path(root_ / "here");
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  void Put(const char* folder, const std::string& text) {
    std::ofstream(root_ / folder / "TULVEX.HLP") << text;
  }
  // Which file was opened: its first bytes; "" when none was.
  std::string Opened(const std::vector<std::string>& folders, const char* name = "TULVEX.HLP") {
    std::vector<std::string> directories;
    for (const std::string& folder : folders)
      directories.push_back(folder.empty() ? "" : (root_ / folder).string());
    auto file = ui::OpenHelpFile(name, directories);
    if (!file) return "";
    std::array<uint8_t, 16> bytes{};
    size_t n = file->ReadAt(0, bytes);
    return std::string(bytes.begin(), bytes.begin() + n);
  }

  fs::path root_, previous_;
};

TEST_F(HelpFileLookup, TheCurrentDirectoryFirstThenEachDirectoryInTurn) {
  const std::vector<std::string> order = {"nothing", "installed", "source"};
  EXPECT_EQ(Opened(order), "");
  Put("source", "source");
  EXPECT_EQ(Opened(order), "source");
  Put("installed", "installed");
  EXPECT_EQ(Opened(order), "installed");
  Put("here", "here");
  EXPECT_EQ(Opened(order), "here");
  EXPECT_EQ(Opened({}), "here");
}

TEST_F(HelpFileLookup, OnlyARegularFileCounts) {
  fs::create_directory(root_ / "here" / "TULVEX.HLP");  // a directory of that name is no help
  fs::create_directory(root_ / "installed" / "TULVEX.HLP");
  Put("source", "source");
  EXPECT_EQ(Opened({"", "installed", "source"}), "source");
  EXPECT_EQ(Opened({"installed"}), "");
}

TEST_F(HelpFileLookup, APathIsOpenedOnlyAsItIs) {
  Put("installed", "installed");
  EXPECT_EQ(Opened({"installed"}, "sub/TULVEX.HLP"), "");
  EXPECT_EQ(Opened({"installed"}, ""), "");
  EXPECT_EQ(Opened({}, (root_ / "installed" / "TULVEX.HLP").c_str()), "installed");
}

TEST(InstalledDataDirectory, BesideTheProgramsBinFolder) {
  struct Case {
    const char* executable_directory;
    const char* data_directory;
  };
  for (Case c : {Case{"/usr/bin", "/usr/share/tulvex"},
                 Case{"/opt/tulvex/bin", "/opt/tulvex/share/tulvex"},
                 Case{"/home/me/.local/bin", "/home/me/.local/share/tulvex"},
                 Case{"/bin", "/share/tulvex"}, Case{"", ""}}) {
    EXPECT_EQ(sys::InstalledDataDirectory(c.executable_directory), c.data_directory)
        << c.executable_directory;
  }
  // The test program's own folder, as the system names it.
  EXPECT_EQ(sys::ExecutableDirectory(), fs::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
