// The Load screen on the headless terminal, in a temporary directory.
#include "screens/files/load_bank.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "screens/common/messages_fixture.h"
#include "screens/files/save_bank.h"
#include "support/files_fixture.h"

namespace {

// Runs LoadBank on files made in the test directory and compares the bank, the frames and the
// restored screen with what was there before. One test makes its file with SaveBank, one writes
// files of awkward lengths, and one replaces the directory lister to bring about failures that
// real files do not easily give. LoadFirstFile relies on the wanted file being first after "../",
// so its callers keep a single file in the directory.
class LoadBankTest : public FilesTest {
 public:
  // Runs Load choosing the first file of the list (after "../"); true when it returned by itself.
  bool LoadFirstFile() {
    // Down steps over "../", the first Enter picks the file and the second answers "Hit Any Key".
    terminal.Press({key::kDown, key::kEnter, key::kEnter});
    return Run(LoadBank);
  }
};

TEST_F(LoadBankTest, AFileSavedBySaveComesBackWhole) {
  FillBank(4);
  const PatchBankData saved = PatchBank;
  terminal.Press({Key('Y'), Key('Y')});
  terminal.Type("BANK.TVX");
  terminal.Press({key::kEnter, Key('Y'), key::kEnter});
  ASSERT_TRUE(Run(SaveBank));
  // The bank is cleared so that a match below can only come from the file.
  PatchBank = {};
  FreshScreen();
  const ui::ScreenImage before = Screen();
  EXPECT_TRUE(LoadFirstFile());
  EXPECT_EQ(PatchBank.names, saved.names);
  EXPECT_EQ(PatchBank.records, saved.records);
  EXPECT_EQ(Screen(), before);

  const ui::ScreenImage& picker = Frame(0);
  EXPECT_EQ(Text(picker, 0, 25, 30), "<<< Load Patches From P.C. >>>");
  EXPECT_EQ(Text(picker, 24, 17, 47), "[ F1 - Help ]  [ Y - Load ]  [ N / ESC - Exit ]");
  EXPECT_EQ(Attribute(picker, 24, 17), 78);
  EXPECT_FALSE(picker.cursor_visible);
  EXPECT_EQ(Text(picker, 12, 12, 10), "BANK.TVX  ");
  const ui::ScreenImage& done = LastFrame();
  const std::string path = directory_ + "/BANK.TVX";
  EXPECT_EQ(Inside(done, 8, 29, 21), "Loading Patches From:");
  // The path is centred in the 78 columns inside the frame; one of 20 characters would start at
  // (78 - 20) / 2 = 29.
  EXPECT_EQ(Inside(done, 9, (78 - static_cast<int>(path.size())) / 2, static_cast<int>(path.size())), path);
  EXPECT_EQ(Inside(done, 11, 36, 9), "Patch 99 ");
  EXPECT_EQ(Inside(done, 13, 27, 25), "The File Has Been Loaded.");
  EXPECT_EQ(Inside(done, 22, 27, 26), "Hit Any Key To Continue...");
}

TEST_F(LoadBankTest, ShortOddAndEmptyFilesLoadTheirWholeRecords) {
  FillBank(5);
  const PatchBankData before = PatchBank;
  struct Case {
    const char* what;
    Bytes bytes;
    std::string progress;  // the last "Patch %d" line, blank when no record loaded
  };
  // Two records of x, the second with 0 as its first byte, which marks it as empty.
  Bytes nul_first(2 * kBankFileRecordSize, 'x');
  nul_first[kBankFileRecordSize] = 0;
  // Only whole records count: 41 bytes hold none, and a bank short by one byte holds 99, so the
  // last number shown is 98. An empty record is passed over without changing the progress line.
  const std::vector<Case> cases = {
      {"empty file", {}, "         "},
      {"41 bytes", Bytes(41, 'x'), "         "},
      {"second record empty", nul_first, "Patch 0  "},
      {"one byte short of a bank", Bytes(kBankFileSize - 1, 'x'), "Patch 98 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatchBank = before;
    FreshScreen();
    WriteFile("IN.TVX", c.bytes);
    EXPECT_TRUE(LoadFirstFile());
    // Even a file without one whole record ends with the ordinary closing message, not an error.
    EXPECT_EQ(Inside(LastFrame(), 13, 27, 25), "The File Has Been Loaded.");
    EXPECT_EQ(Inside(LastFrame(), 11, 36, 9), c.progress);
    // Integer division drops an incomplete record at the end.
    int loaded = static_cast<int>(c.bytes.size()) / kBankFileRecordSize;
    for (int n = 0; n < kPatchCount; ++n) {
      bool replaced = n < loaded && c.bytes[n * kBankFileRecordSize] != 0;
      // The old name must survive exactly where no record was loaded, so both a missed load and an
      // unwanted one fail here.
      EXPECT_EQ(PatchBank.names[n] == before.names[n], !replaced) << n;
    }
  }
}

TEST_F(LoadBankTest, FailuresLeaveTheBankAsItWas) {
  FillBank(6);
  const PatchBankData before = PatchBank;
  // A directory can be opened for reading, but reading it fails. The last case lists it as a plain
  // file to reach the read error.
  ASSERT_EQ(mkdir("DIR.TVX", 0755), 0);
  struct Case {
    const char* what;
    ui::DirectoryLister lister;  // nullptr: the real directory
    std::vector<int> keys;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"Esc in the picker", nullptr, {key::kEsc}, ""},
      {"nothing to list (a bare root)",
       [](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>&) { return 0; },
       {key::kEnter},
       ExpectedMessage("Cannot Open File!!!")},
      {"picker out of memory",
       [](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>&) {
         return ui::kPickNoMemory;
       },
       {key::kEnter},
       ExpectedMessage("DOS Error!!!")},
      {"a vanished file",
       [](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>& entries) {
         entries.push_back({"GONE.TVX", false});
         return 0;
       },
       {key::kDown, key::kEnter, key::kEnter},
       ExpectedMessage("Cannot Open File!!!")},
      {"a read error",
       [](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>& entries) {
         entries.push_back({"DIR.TVX", false});  // opens, but cannot be read
         return 0;
       },
       {key::kDown, key::kEnter, key::kEnter},
       "         Error Reading File!        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshScreen();
    ui::SetDirectoryLister(c.lister);
    // The label decides whether the case runs in the root directory, so changing its ending
    // changes the test.
    const bool at_root = std::string(c.what).ends_with("(a bare root)");
    if (at_root) {
      // The picker adds "../" itself except in the root. With a lister that finds nothing, the
      // root gives a list with no entry at all.
      ASSERT_EQ(chdir("/"), 0);
    }
    const ui::ScreenImage before_screen = Screen();
    for (int code : c.keys) terminal.Press(code);
    EXPECT_TRUE(Run(LoadBank));
    if (at_root) {
      // The other cases use relative names, so the test directory must be current again before the
      // next round.
      ASSERT_EQ(chdir(directory_.c_str()), 0);
    }
    // Every queued key must have been taken: an error box that failed to wait for its Enter would
    // leave one over.
    EXPECT_EQ(terminal.PendingKeys(), 0);
    EXPECT_EQ(ErrorText(LastFrame()), c.error);
    EXPECT_EQ(Text(LastFrame(), 23, 28, 26), std::string(26, ' '));  // no "Hit Any Key"
    EXPECT_EQ(Screen(), before_screen);
    EXPECT_EQ(PatchBank.names, before.names);
    EXPECT_EQ(PatchBank.records, before.records);
  }
}

}  // namespace
