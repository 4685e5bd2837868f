// The kit's file picker over a real directory tree.
#include "ui/file_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "screens/common/screen_frame.h"
#include "support/files_fixture.h"

namespace {

int ListingAllButLocked(const std::string& directory, std::string_view wildcard,
                        std::vector<ui::DirectoryEntry>& entries) {
  if (directory.ends_with("/locked")) return ui::kPickFailed;
  return ui::ListDirectory(directory, wildcard, entries);
}

const ui::PickerBox kBox{10, 10, 20, 65, ui::kBorderSingle, 27, 31, 78};

class FilePickerTest : public FilesTest {
 public:
  int Pick(std::string& chosen) { return ui::PickFile(kBox, "*.TVX", ShadowOnOpen, chosen); }
  // Listed names on a frame, top to bottom, blanks trimmed.
  static std::vector<std::string> Shown(const ui::ScreenImage& frame) {
    std::vector<std::string> names;
    for (int row = 11; row <= 19; ++row) {
      std::string line = Text(frame, row, 12, 53);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) names.push_back(line);
    }
    return names;
  }
  // The row of the bar (attribute 78 across the inside), or -1.
  static int BarRow(const ui::ScreenImage& frame) {
    for (int row = 11; row <= 19; ++row)
      if (Attribute(frame, row, 11) == 78 && Attribute(frame, row, 64) == 78) return row;
    return -1;
  }
};

TEST_F(FilePickerTest, ListsDirectoriesThenMatchingFilesSortedInItsWindow) {
  for (const char* name : {"zeta.tvx", "Alpha.TVX", "beta.Tvx", "notes.txt", "TVX", ".hidden.TVX"})
    WriteFile(name, {});
  for (const char* name : {"sub", "Banks", ".git"}) ASSERT_EQ(mkdir(name, 0755), 0);
  ASSERT_EQ(mkdir("odd.TVX", 0755), 0);  // a directory, whatever its name
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  const ui::ScreenImage before = Screen();
  terminal.Press(key::kEsc);
  std::string chosen = "untouched";
  EXPECT_EQ(Pick(chosen), ui::kPickEscape);
  EXPECT_EQ(chosen, "untouched");
  EXPECT_EQ(Screen(), before);  // the window went with the picker

  const ui::ScreenImage& frame = Frame(0);
  EXPECT_EQ(Shown(frame), (std::vector<std::string>{"../", "Banks/", "odd.TVX/", "sub/",
                                                    "Alpha.TVX", "beta.Tvx", "zeta.tvx"}));
  EXPECT_EQ(BarRow(frame), 11);
  // Single border from (10, 10) to (20, 65) in 27, inside in 31, shadow in 8.
  EXPECT_EQ(frame.cells[10][10].character, 0xDA);
  EXPECT_EQ(frame.cells[20][65].character, 0xD9);
  EXPECT_EQ(Attribute(frame, 15, 10), 27);
  EXPECT_EQ(Attribute(frame, 15, 30), 31);
  EXPECT_EQ(Attribute(frame, 21, 40), 8);
  EXPECT_EQ(Attribute(frame, 15, 66), 8);
  // The path being listed, centred on the top border.
  std::string title = " " + directory_ + "/*.TVX ";
  int start = 10 + (56 - static_cast<int>(title.size())) / 2;
  EXPECT_EQ(Text(frame, 10, start, static_cast<int>(title.size())), title);
  EXPECT_EQ(Attribute(frame, 10, start + 1), 27);
}

TEST_F(FilePickerTest, IntoASubdirectoryAndBackUpAndChoose) {
  ASSERT_EQ(mkdir("a", 0755), 0);
  ASSERT_EQ(mkdir("b", 0755), 0);
  ASSERT_EQ(mkdir("b/inner", 0755), 0);
  WriteFile("b/IN.TVX", {});
  WriteFile("TOP.TVX", {});
  // Down to b, into it, down to IN.TVX and choose it.
  terminal.Press({key::kDown, key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter});
  std::string chosen;
  EXPECT_EQ(Pick(chosen), ui::kPickChosen);
  EXPECT_EQ(chosen, directory_ + "/b/IN.TVX");
  EXPECT_EQ(Shown(Frame(3)), (std::vector<std::string>{"../", "inner/", "IN.TVX"}));
  std::string title = " " + directory_ + "/b/*.TVX ";
  EXPECT_NE(Text(Frame(3), 10, 10, 56).find(title), std::string::npos);

  // Into b, back up with ".." (the bar then rests on b), up again with Backspace, back down.
  terminal.Press({key::kDown, key::kDown, key::kEnter, key::kEnter, key::kBackspace});
  terminal.Press(key::kEsc);
  EXPECT_EQ(Pick(chosen), ui::kPickEscape);
  EXPECT_EQ(Shown(Frame(10)).at(2), "b/");
  EXPECT_EQ(BarRow(Frame(10)), 13);
  std::string parent = directory_.substr(0, directory_.rfind('/'));
  EXPECT_NE(Text(Frame(11), 10, 10, 56).find(" " + parent + "/*.TVX "), std::string::npos);
}

TEST_F(FilePickerTest, MovingTheBarScrollsALongList) {
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.TVX", i);
    WriteFile(name, {});
  }
  struct Case {
    std::vector<int> keys;
    std::string chosen;  // entry 0 is "../"
  };
  const std::vector<Case> cases = {
      {{key::kDown, key::kEnter}, "F00.TVX"},
      {{key::kEnd, key::kEnter}, "F29.TVX"},
      {{key::kEnd, key::kHome, key::kDown, key::kDown, key::kEnter}, "F01.TVX"},
      {{key::kPgDn, key::kEnter}, "F08.TVX"},
      {{key::kPgDn, key::kPgDn, key::kPgUp, key::kUp, key::kEnter}, "F07.TVX"},
      {{key::kEnd, key::kDown, key::kPgDn, key::kEnter}, "F29.TVX"},
      {{key::kUp, key::kPgUp, Key('f'), Key('f'), key::kEnter}, "F01.TVX"},
  };
  for (const Case& c : cases) {
    for (int code : c.keys) terminal.Press(code);
    std::string chosen;
    EXPECT_EQ(Pick(chosen), ui::kPickChosen);
    EXPECT_EQ(chosen, directory_ + "/" + c.chosen);
  }
  terminal.Press({key::kEnd, key::kEsc});
  std::string chosen;
  Pick(chosen);
  const ui::ScreenImage& end = LastFrame();
  EXPECT_EQ(Shown(end).back(), "F29.TVX");
  EXPECT_EQ(BarRow(end), 19);
}

// Below the root the way up counts as a subdirectory: a directory without bank files still shows
// the picker, which leads up and on to the files elsewhere.
TEST_F(FilePickerTest, ADirectoryWithoutBankFilesStillLeadsUp) {
  WriteFile("TOP.TVX", {});
  ASSERT_EQ(mkdir("empty", 0755), 0);
  ASSERT_EQ(chdir("empty"), 0);
  WriteFile("BANK1", {});  // no extension: not listed
  terminal.Press({key::kEnter, key::kDown, key::kEnter});  // up, past empty/, TOP.TVX
  std::string chosen;
  EXPECT_EQ(Pick(chosen), ui::kPickChosen);
  EXPECT_EQ(chosen, directory_ + "/TOP.TVX");
  EXPECT_EQ(Shown(Frame(0)), std::vector<std::string>{"../"});
  EXPECT_EQ(BarRow(Frame(0)), 11);
  EXPECT_EQ(Shown(Frame(1)).at(1), "empty/");
  EXPECT_EQ(BarRow(Frame(1)), 12);  // the bar on the directory just left
}

TEST_F(FilePickerTest, NothingToListAndFailingListings) {
  // Only a root with nothing in it leaves nothing to show: the picker returns at once.
  ui::SetDirectoryLister([](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>&) {
    return ui::kPickChosen;
  });
  ASSERT_EQ(chdir("/"), 0);
  std::string chosen = "untouched";
  EXPECT_EQ(Pick(chosen), ui::kPickFailed);  // at once: no window, no key
  EXPECT_TRUE(terminal.frames().empty());
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(chosen, "untouched");
  ASSERT_EQ(chdir(directory_.c_str()), 0);

  ui::SetDirectoryLister([](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>&) {
    return ui::kPickNoMemory;
  });
  EXPECT_EQ(Pick(chosen), ui::kPickNoMemory);
  ui::SetDirectoryLister([](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>&) {
    return ui::kPickFailed;
  });
  EXPECT_EQ(Pick(chosen), ui::kPickFailed);
  ui::SetDirectoryLister(nullptr);

  // A subdirectory that cannot be listed: a beep, and the list stays.
  ASSERT_EQ(mkdir("locked", 0755), 0);
  ui::SetDirectoryLister(ListingAllButLocked);
  terminal.Press({key::kDown, key::kEnter, key::kEsc});
  EXPECT_EQ(Pick(chosen), ui::kPickEscape);
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(Shown(LastFrame()), (std::vector<std::string>{"../", "locked/"}));
}

}  // namespace
