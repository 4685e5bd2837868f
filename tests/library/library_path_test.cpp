// Where a new library goes: a relative HOME is passed over as a relative XDG_DATA_HOME is, and a
// folder that cannot take the library is named with the reason.
#include "library/library_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class LibraryPlaceTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"TULVEX_LIBRARY", "XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
    }
    char pattern[] = "/tmp/tulvex-place-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override {
    for (const Saved& saved : saved_) {
      if (saved.set) setenv(saved.name, saved.value.c_str(), 1);
      else unsetenv(saved.name);
    }
    std::filesystem::remove_all(folder_);
  }
  struct Saved {
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> saved_;
  std::string folder_;
};

TEST_F(LibraryPlaceTest, ARelativeHomeGivesNoPlace) {
  unsetenv("TULVEX_LIBRARY");
  struct Case {
    const char* home;
    const char* data;  // nullptr: unset
    const char* path;
  };
  const Case cases[] = {
      {"relative/home", nullptr, ""},
      {"relative/home", "also/relative", ""},
      {"", nullptr, ""},
      {"relative/home", "/data", "/data/tulvex/library.sqlite"},
      {"/home/pat", "also/relative", "/home/pat/.local/share/tulvex/library.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.home) + " " + (c.data ? c.data : "(unset)"));
    setenv("HOME", c.home, 1);
    if (c.data) setenv("XDG_DATA_HOME", c.data, 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(library::LibraryPath(""), c.path);
  }
}

TEST_F(LibraryPlaceTest, TheFolderIsMadeOrNamedWithTheReason) {
  const std::string nested = folder_ + "/a/b/library.sqlite";
  EXPECT_EQ(library::PrepareLibraryFolder(nested), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/a/b"));
  EXPECT_EQ(library::PrepareLibraryFolder(nested), "");  // there already

  std::ofstream(folder_ + "/file") << "x";
  EXPECT_EQ(library::PrepareLibraryFolder(folder_ + "/file/share/library.sqlite"),
            "cannot make the folder " + folder_ + "/file/share (Not a directory)");
  EXPECT_EQ(library::PrepareLibraryFolder(folder_ + "/file/library.sqlite"),
            folder_ + "/file is not a folder");
}

}  // namespace
