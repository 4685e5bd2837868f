// The Save screen on the headless terminal, in a temporary directory.
#include "screens/files/save_bank.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "interchange/bank_io.h"
#include "screens/common/messages_fixture.h"
#include "screens/files/load_bank.h"
#include "screens/files/seen_bank_files.h"
#include "system/file_calls.h"
#include "support/files_fixture.h"

namespace {

// Runs SaveBank from its first question to its closing message, on real files in the test
// directory. SetUp leaves OLD.TVX with known bytes and a known mode, so the tests can tell a
// completed replacement from a save that failed and had to leave it alone. SaveAs queues the
// answers for a typed name, and the caller adds the last key, which dismisses the closing message
// or an error box. Failures come from bad names, permissions, a substituted directory lister,
// replaced file calls and a file-size limit. The replaced calls sit in a table shared by the whole
// process, so they are put back after use.
const std::string kWriteError = "         Error Writing File!        ";
const std::string kNameError = "          File Name Error!          ";

class SaveBankTest : public FilesTest {
 public:
  void SetUp() override {
    FilesTest::SetUp();
    ForgetSeenBankFiles();
    FillBank(3);
    old_bytes = Bytes(kBankFileSize, 0x5A);
    WriteFile("OLD.TVX", old_bytes);
    ASSERT_EQ(chmod("OLD.TVX", 0640), 0);
  }
  void TearDown() override {
    sys::SaveFileCalls() = sys::SystemFileCalls();
    FilesTest::TearDown();
  }
  // Keys that answer Y, Y, type `name`, Enter and Y: a save under a typed name.
  void SaveAs(const std::string& name) {
    terminal.Press({Key('Y'), Key('Y')});
    terminal.Type(name);
    terminal.Press({key::kEnter, Key('Y')});
  }
  // Nothing but OLD.TVX, exactly as it was.
  void ExpectOldFileUntouched() {
    EXPECT_EQ(Listing(), std::vector<std::string>{"OLD.TVX"});
    EXPECT_EQ(ReadFile("OLD.TVX"), old_bytes);
    EXPECT_EQ(Mode("OLD.TVX"), 0640);
  }
  Bytes old_bytes;
};

TEST_F(SaveBankTest, ATypedNameOfFourteenCharactersSavesTheWholeBank) {
  const ui::ScreenImage before = Screen();
  SaveAs("ABCDEFGHIJKLMNO");  // the 15th character is not taken
  terminal.Press(key::kEnter);   // Hit Any Key
  EXPECT_TRUE(Run(SaveBank));
  // One frame per key: two Y, 15 letters, Enter, Y and the last Enter make 20. The refused 15th
  // letter still counts, which puts the name's Enter at frame 2 + 15 = 17. The frame numbers below
  // depend on this, so the test stops here if the count differs.
  ASSERT_EQ(terminal.frames().size(), 20u);

  const ui::ScreenImage& first = Frame(0);
  EXPECT_EQ(Text(first, 0, 26, 28), "<<< Save Patches To P.C. >>>");
  EXPECT_EQ(Attribute(first, 0, 26), 78);
  EXPECT_EQ(Text(first, 24, 17, 47), "[ F1 - Help ]  [ Y - Save ]  [ N / ESC - Exit ]");
  EXPECT_EQ(Attribute(first, 24, 17), 78);
  EXPECT_EQ(Inside(first, 11, 18, 39), "Save Current Bank To The P.C.?  [Y,n]: ");
  EXPECT_EQ(InsideAttribute(first, 11, 18), 31);
  EXPECT_EQ(first.cursor_row, 12);
  EXPECT_EQ(first.cursor_column, 58);

  const ui::ScreenImage& new_file = Frame(1);
  EXPECT_EQ(Inside(new_file, 11, 18, 39), std::string(39, ' '));
  EXPECT_EQ(Inside(new_file, 9, 29, 18), "New File?  [Y,n]: ");
  EXPECT_EQ(new_file.cursor_column, 48);

  const ui::ScreenImage& entry = Frame(2);
  // Two brackets around 14 blanks, 16 cells in all, which is the longest name the entry takes.
  EXPECT_EQ(Inside(entry, 11, 32, 16), "[              ]");
  EXPECT_EQ(InsideAttribute(entry, 11, 32), 78);
  EXPECT_TRUE(entry.cursor_visible);
  EXPECT_EQ(entry.cursor_column, 34);
  const ui::ScreenImage& typed = Frame(17);  // at Enter
  EXPECT_EQ(Inside(typed, 11, 33, 15), "ABCDEFGHIJKLMN]");
  EXPECT_EQ(InsideAttribute(typed, 11, 33), 79);

  const ui::ScreenImage& sure = Frame(18);
  EXPECT_EQ(Inside(sure, 8, 35, 10), "File Name:");
  // The 14 characters are centred with 32 blanks on either side, 78 in all.
  EXPECT_EQ(Inside(sure, 9, 0, 78), std::string(32, ' ') + "ABCDEFGHIJKLMN" + std::string(32, ' '));
  EXPECT_EQ(Inside(sure, 11, 27, 22), "Are You Sure ? [Y,n]: ");
  EXPECT_EQ(sure.cursor_column, 50);
  EXPECT_FALSE(sure.cursor_visible);

  const ui::ScreenImage& done = Frame(19);
  EXPECT_EQ(Inside(done, 9, 20, 38), "Saving The Current Patches To The P.C.");
  EXPECT_EQ(Inside(done, 11, 23, 33), "Data -> " + std::string(20, '.') + " 100 ");
  EXPECT_EQ(Inside(done, 13, 28, 24), "The File Has Been Saved.");
  EXPECT_EQ(Inside(done, 22, 27, 26), "Hit Any Key To Continue...");

  // The file gets exactly the name shown, with no extension added.
  EXPECT_EQ(ReadFile("ABCDEFGHIJKLMN"), BankBytes());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"ABCDEFGHIJKLMN", "OLD.TVX"}));
  EXPECT_EQ(Screen(), before);
  // This is interface state that outlasts the screen, so the screen must have turned it off again
  // on leaving.
  EXPECT_FALSE(ui::EscapeAllowed());
}

TEST_F(SaveBankTest, PickingAnExistingFileReplacesItAndKeepsItsPermissions) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  // Y, N (not a new file), down past ../ and sub/ to OLD.TVX, Enter, Y, a key.
  terminal.Press({Key('Y'), Key('N'), key::kDown, key::kDown, key::kEnter, Key('y'), key::kEnter});
  EXPECT_TRUE(Run(SaveBank));
  const std::string path = directory_ + "/OLD.TVX";
  // Frame 5 is the "Are You Sure ?" question, after Y, N, two Downs and Enter. A picked file is
  // shown with its full path, a typed one as typed.
  EXPECT_EQ(Inside(Frame(5), 9, (78 - static_cast<int>(path.size())) / 2, static_cast<int>(path.size())),
            path);
  EXPECT_EQ(ReadFile("OLD.TVX"), BankBytes());
  EXPECT_EQ(Mode("OLD.TVX"), 0640);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"OLD.TVX", "sub"}));
}

TEST_F(SaveBankTest, SavingThroughALinkReplacesTheFileItPointsAt) {
  ASSERT_EQ(mkdir("real", 0755), 0);
  // The file moves into the subdirectory so that the top directory holds only the link and "real",
  // and a leftover beside either would show in the listing.
  ASSERT_EQ(rename("OLD.TVX", "real/OLD.TVX"), 0);
  // A link to a file that is there, and one to a file not made yet.
  for (const std::string target : {"real/OLD.TVX", "real/NEW.TVX"}) {
    SCOPED_TRACE(target);
    FreshScreen();
    ASSERT_EQ(symlink(target.c_str(), "LINK.TVX"), 0);
    SaveAs("LINK.TVX");
    terminal.Press(key::kEnter);
    EXPECT_TRUE(Run(SaveBank));
    EXPECT_EQ(ReadFile(target), BankBytes());
    struct stat link{};
    // lstat looks at the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a file.
    ASSERT_EQ(lstat("LINK.TVX", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"LINK.TVX", "real"}));
    // The link must go before the next round, because symlink fails when the name exists.
    ASSERT_EQ(unlink("LINK.TVX"), 0);
  }
  // The file reached through the link keeps its mode, as one named directly does.
  EXPECT_EQ(Mode("real/OLD.TVX"), 0640);
}

TEST_F(SaveBankTest, EveryNoAndEscLeavesWithoutTouchingAFile) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string error;  // the error box shown on the way out, if any
  };
  const int y = Key('Y'), n = Key('n'), x = Key('X'), esc = key::kEsc, enter = key::kEnter;
  // Only Esc in the name entry brings up an error box, so only that case has an extra Enter to
  // dismiss it. The small n is accepted like a capital one.
  const std::vector<Case> cases = {
      {"N at the first question", {n}, ""},
      {"Esc at the first question", {esc}, ""},
      {"Esc at New File?", {y, esc}, ""},
      {"Esc while typing the name", {y, y, x, esc, enter}, kNameError},
      {"N at Are You Sure ?", {y, y, x, enter, n}, ""},
      {"Esc at Are You Sure ?", {y, y, x, enter, esc}, ""},
      {"Esc in the picker", {y, n, esc}, ""},
      {"N after picking a file", {y, n, key::kDown, enter, n}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshScreen();
    const ui::ScreenImage before = Screen();
    for (int code : c.keys) terminal.Press(code);
    EXPECT_TRUE(Run(SaveBank));
    // No key may be left over, which shows that each answer was asked for and that the screen
    // closed at the expected question.
    EXPECT_EQ(terminal.PendingKeys(), 0);
    EXPECT_EQ(ErrorText(LastFrame()), c.error);
    EXPECT_EQ(Screen(), before);
    EXPECT_FALSE(ui::EscapeAllowed());
    ExpectOldFileUntouched();
  }
}

TEST_F(SaveBankTest, AFileThatCannotBeCreatedShowsCannotOpenFile) {
  ASSERT_EQ(mkdir("SUB", 0755), 0);
  ASSERT_EQ(mkdir("empty", 0755), 0);
  struct Case {
    const char* what;
    std::string name;  // typed; empty with `pick` set: the picker in an empty directory
    bool pick;
  };
  // The name is not checked while it is entered: even an empty one reaches "Are You Sure ?", and
  // the failure shows only when the file is to be created.
  std::vector<Case> cases = {
      {"an empty name", "", false},
      {"a missing directory", "nodir/B.TVX", false},
      {"a directory of that name", "SUB", false},
      {"a name ending in a slash", "NEW/", false},
      {"a path through a file", "OLD.TVX/x", false},
      {"nothing to pick (a bare root)", "", true},
  };
  // Root may write in spite of the mode bits, so these two cases would save successfully there.
  if (geteuid() != 0) {  // permissions bind everyone but root
    ASSERT_EQ(chmod("SUB", 0555), 0);
    // Renaming a new file over this one needs write permission on the directory only, so the
    // refusal has to respect the mode of the old file itself.
    ASSERT_EQ(chmod("OLD.TVX", 0444), 0);
    cases.push_back({"a directory that may not be written", "SUB/B.TVX", false});
    cases.push_back({"a read-only file", "OLD.TVX", false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshScreen();
    if (c.pick) {
      ui::SetDirectoryLister(
          [](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>&) { return 0; });
      // In the root the picker has no "../" to offer either, so it ends without taking a key, and
      // the third key, Y, already answers "Are You Sure ?".
      ASSERT_EQ(chdir("/"), 0);
      terminal.Press({Key('Y'), Key('N'), Key('Y'), key::kEnter});
    } else {
      SaveAs(c.name);
      terminal.Press(key::kEnter);
    }
    EXPECT_TRUE(Run(SaveBank));
    // The last frame is the error box waiting for Enter, and the one before it is the question.
    const ui::ScreenImage& sure = Frame(terminal.frames().size() - 2);
    EXPECT_EQ(Inside(sure, 11, 27, 22), "Are You Sure ? [Y,n]: ");
    if (c.name.empty()) {
      EXPECT_EQ(Inside(sure, 9, 0, 78), std::string(78, ' '));
    }
    EXPECT_EQ(ErrorText(LastFrame()), ExpectedMessage("Cannot Open File!!!"));
    if (c.pick) {
      ui::SetDirectoryLister(nullptr);
      // The listing and the file check below use the current directory, so it is put back first.
      ASSERT_EQ(chdir(directory_.c_str()), 0);
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"OLD.TVX", "SUB", "empty"}));
    EXPECT_EQ(ReadFile("OLD.TVX"), old_bytes);
  }
  ASSERT_EQ(chmod("SUB", 0755), 0);
  ASSERT_EQ(chmod("OLD.TVX", 0640), 0);
}

// The entry takes only the characters it shows, so a name typed with letters it cannot show is
// saved as shown; a name that would then start with a dot (a hidden file, which Load never
// lists) is refused like a name that cannot be created.
TEST_F(SaveBankTest, ANameThatWouldStartWithADotIsRefused) {
  ASSERT_EQ(mkdir("SUB", 0755), 0);
  const int e_acute = key::ForCharacter(0x82);  // typed, but not a character the entry shows
  struct Case {
    std::vector<int> keys;
    std::string shown;
  };
  // The rule applies to the last part of a path, hence SUB/.B, and SUB exists so that a missing
  // directory cannot be the cause. In the first case the unshown letter disappears and leaves the
  // dot in front.
  const std::vector<Case> cases = {
      {{e_acute, Key('.'), Key('T'), Key('V'), Key('X')}, ".TVX"},
      {{Key('.'), Key('x')}, ".x"},
      {{Key('S'), Key('U'), Key('B'), Key('/'), Key('.'), Key('B')}, "SUB/.B"},
      {{Key('.')}, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    FreshScreen();
    terminal.Press({Key('Y'), Key('Y')});
    for (int code : c.keys) terminal.Press(code);
    terminal.Press({key::kEnter, Key('Y'), key::kEnter});
    EXPECT_TRUE(Run(SaveBank));
    // Two Y come first, then one frame per key, shown or not. The first case has 5 keys but shows
    // 4 characters, so its Enter is at frame 7; counting shown characters would miss it.
    const ui::ScreenImage& typed = Frame(2 + c.keys.size());  // at Enter
    EXPECT_EQ(Inside(typed, 11, 33, 15), c.shown + std::string(14 - c.shown.size(), ' ') + "]");
    const ui::ScreenImage& sure = Frame(3 + c.keys.size());
    // The division rounds down: the single dot starts at (78 - 1) / 2 = 38.
    int left = (78 - static_cast<int>(c.shown.size())) / 2;
    EXPECT_EQ(Inside(sure, 9, left, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(ErrorText(LastFrame()), ExpectedMessage("Cannot Open File!!!"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"OLD.TVX", "SUB"}));
    // Listing does not look into subdirectories, so SUB is checked separately.
    EXPECT_TRUE(std::filesystem::is_empty("SUB"));
  }
  // A dot further on is an ordinary name.
  FreshScreen();
  SaveAs("A.B.TVX");
  terminal.Press(key::kEnter);
  EXPECT_TRUE(Run(SaveBank));
  EXPECT_EQ(ReadFile("A.B.TVX"), BankBytes());
}

TEST_F(SaveBankTest, EmptyBankAndPickerOutOfMemory) {
  // A name of nothing but blanks and a tab counts as empty, like one of zeros.
  PatchBank.names[0] = {' ', ' ', '\t'};
  terminal.Press(key::kEnter);
  EXPECT_TRUE(Run(SaveBank));
  EXPECT_EQ(ErrorText(LastFrame()), ExpectedMessage("Empty Data Set!  Load Data ..."));
  ExpectOldFileUntouched();

  PatchBank.names[0] = {'A'};
  ui::SetDirectoryLister([](const std::string&, std::string_view, std::vector<ui::DirectoryEntry>&) {
    return ui::kPickNoMemory;
  });
  // The picker fails right after N, so there is no question to answer and Enter dismisses the box.
  terminal.Press({Key('Y'), Key('N'), key::kEnter});
  EXPECT_TRUE(Run(SaveBank));
  EXPECT_EQ(ErrorText(LastFrame()), ExpectedMessage("DOS Error!!!"));
  EXPECT_EQ(terminal.PendingKeys(), 0);
  ExpectOldFileUntouched();
}

// Failures injected under the file layer: the n-th write, the sync, the close or the rename.
int calls_until_failure = 0;
// Fails the call at which the counter reaches 0. Set to 1 it fails the first write, set to 58 the
// 58th. Later calls take the counter below 0 and go through.
ssize_t FailingWrite(int fd, const void* data, size_t size) {
  if (--calls_until_failure == 0) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size);
}
// Reports success with no bytes taken. A loop that simply tried again would never end, so the save
// has to treat this as a failure.
ssize_t WriteNothing(int, const void*, size_t) { return 0; }
ssize_t WriteTenAtATime(int fd, const void* data, size_t size) { return ::write(fd, data, size < 10 ? size : 10); }
int FailingSync(int) {
  errno = EIO;
  return -1;
}
// The descriptor is really closed before the failure is reported, so the test leaks none.
int FailingClose(int fd) {
  ::close(fd);
  errno = EIO;
  return -1;
}
// Nothing is renamed, so the finished temporary file is still there and the save has to remove it.
int FailingRename(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

TEST_F(SaveBankTest, AFailedWriteLeavesTheOldFileExactlyAsItWas) {
  struct Case {
    const char* what;
    std::function<void(sys::FileCalls&)> inject;
    bool fails;
  };
  // Each record is one write and records count from 0, so failing call 58 stops record 57 and call
  // 100 stops the last one, 99. The final case takes at most 10 bytes per write and must still
  // save a complete file.
  const std::vector<Case> cases = {
      {"first record", [](sys::FileCalls& c) { c.write = FailingWrite; calls_until_failure = 1; }, true},
      {"record 57", [](sys::FileCalls& c) { c.write = FailingWrite; calls_until_failure = 58; }, true},
      {"last record", [](sys::FileCalls& c) { c.write = FailingWrite; calls_until_failure = 100; }, true},
      {"a write that takes nothing", [](sys::FileCalls& c) { c.write = WriteNothing; }, true},
      {"the sync", [](sys::FileCalls& c) { c.fsync = FailingSync; }, true},
      {"the close", [](sys::FileCalls& c) { c.close = FailingClose; }, true},
      {"the rename", [](sys::FileCalls& c) { c.rename = FailingRename; }, true},
      {"short writes are carried on", [](sys::FileCalls& c) { c.write = WriteTenAtATime; }, false},
  };
  // Both an existing file and a new name are tried; after a failure the new name must not appear
  // in the directory.
  for (const std::string name : {"OLD.TVX", "NEW.TVX"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(name + ": " + c.what);
      FreshScreen();
      // Starting from the real calls each time leaves just one of them replaced per case.
      sys::SaveFileCalls() = sys::SystemFileCalls();
      c.inject(sys::SaveFileCalls());
      SaveAs(name);
      terminal.Press(key::kEnter);
      EXPECT_TRUE(Run(SaveBank));
      sys::SaveFileCalls() = sys::SystemFileCalls();
      if (!c.fails) {
        EXPECT_EQ(ErrorText(LastFrame()), "");
        EXPECT_EQ(ReadFile(name), BankBytes());
        // This save succeeded, so the starting state is restored for the cases of the next name.
        WriteFile("OLD.TVX", old_bytes);
        std::remove("NEW.TVX");
        continue;
      }
      EXPECT_EQ(ErrorText(LastFrame()), kWriteError);
      // A counter still above 0 would mean that the save ended before it reached the write meant
      // to fail.
      EXPECT_LE(calls_until_failure, 0);
      ExpectOldFileUntouched();
    }
  }
}

// The real thing: a file-size limit makes record 47 fail with EFBIG, in a child process.
TEST_F(SaveBankTest, AFileSizeLimitStopsTheSaveAndTheOldFileSurvives) {
  // Each check ends the child with its own exit code, because a failed expectation inside the
  // child would not be counted in the parent.
  auto save_under_limit = [this] {
    // The hard limit is lowered too and an ordinary process cannot raise it again, so this must
    // not happen in the test process itself.
    rlimit limit{2000, 2000};
    // By default the signal ends the process at the limit. Ignored, it lets write return an error
    // that the save can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    SaveAs("OLD.TVX");
    terminal.Press(key::kEnter);
    if (!Run(SaveBank)) _exit(3);
    if (ErrorText(LastFrame()) != kWriteError) _exit(4);
    if (Listing() != std::vector<std::string>{"OLD.TVX"} || ReadFile("OLD.TVX") != old_bytes) _exit(6);
    _exit(0);
  };
  EXPECT_EXIT(save_under_limit(), ::testing::ExitedWithCode(0), "");
  // Checked again from the parent, this time with the mode as well.
  ExpectOldFileUntouched();
}

// A name with the extension of another format is saved in that format, so that the file reads
// back as the bank; .TVX and a name of no format keep the 4200 bytes of a .TVX.
TEST_F(SaveBankTest, ANameOfAnotherFormatIsSavedInThatFormat) {
  const struct {
    const char* name;
    bool tvx_bytes;
  } cases[] = {{"B.json", false}, {"b.syx", false}, {"b.MID", false}, {"B.JSON", false},
               {"b.TVX", true}, {"b.bin", true}, {"BANK1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshScreen();
    SaveAs(c.name);
    terminal.Press(key::kEnter);
    EXPECT_TRUE(Run(SaveBank));
    const ui::ScreenImage& done = LastFrame();
    EXPECT_EQ(Inside(done, 11, 23, 32), "Data -> " + std::string(20, '.') + " 100");
    EXPECT_EQ(Inside(done, 13, 28, 24), "The File Has Been Saved.");
    if (c.tvx_bytes) {
      EXPECT_EQ(ReadFile(c.name), BankBytes());
    } else {
      EXPECT_NE(ReadFile(c.name), BankBytes());
      PatchBankData read{};
      interchange::ReadReport report = interchange::ReadBankFile(c.name, read);
      ASSERT_TRUE(report.ok()) << report.error;
      EXPECT_EQ(report.held.count(), 100u);
      EXPECT_EQ(read.records, PatchBank.records);
    }
    ASSERT_EQ(std::remove(c.name), 0);
  }
  ExpectOldFileUntouched();
}

// Another program's save over the file since it was loaded or saved here is asked about before
// it is overwritten; No is the default. A file unchanged since is saved over without a word.
TEST_F(SaveBankTest, AFileChangedSinceItWasLoadedOrSavedIsAskedAbout) {
  const std::string kQuestion = "Overwrite It ? [y,N]: ";
  const std::string kChanged = "The File Has Changed Since It Was Loaded Or Saved!";
  auto asked = [&] {
    for (const ui::ScreenImage& frame : terminal.frames())
      if (Inside(frame, 11, 27, 22) == kQuestion) {
        EXPECT_EQ(Inside(frame, 9, 14, 50), kChanged);
        EXPECT_EQ(frame.cursor_column, 50);
        return true;
      }
    return false;
  };
  // What tulvex-bank does: a new file renamed over the old one.
  const Bytes theirs(kBankFileSize, 0x33);
  auto change_behind_our_back = [&] {
    WriteFile("OTHER.tmp", theirs);
    ASSERT_EQ(rename("OTHER.tmp", "OLD.TVX"), 0);
  };
  terminal.Press({key::kDown, key::kEnter, key::kEnter});
  ASSERT_TRUE(Run(LoadBank));
  ASSERT_EQ(BankBytes(), old_bytes);
  FillBank(4);

  const struct {
    const char* what;
    std::vector<int> answer;
    bool saved;
  } cases[] = {{"Enter", {key::kEnter}, false},
               {"N", {Key('n')}, false},
               {"Esc", {key::kEsc}, false},
               {"Y", {Key('y'), key::kEnter}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    change_behind_our_back();
    FreshScreen();
    SaveAs("OLD.TVX");
    for (int code : c.answer) terminal.Press(code);
    EXPECT_TRUE(Run(SaveBank));
    EXPECT_EQ(terminal.PendingKeys(), 0);
    EXPECT_TRUE(asked());
    EXPECT_EQ(ReadFile("OLD.TVX"), c.saved ? BankBytes() : theirs);
    EXPECT_EQ(Listing(), std::vector<std::string>{"OLD.TVX"});
  }
  // Saved just now and unchanged since: no question. A change in place is seen as well (one
  // that keeps the size may fall in the same tick of the file clock, so this one adds a byte).
  FreshScreen();
  SaveAs("OLD.TVX");
  terminal.Press(key::kEnter);
  EXPECT_TRUE(Run(SaveBank));
  EXPECT_FALSE(asked());
  {
    std::ofstream in_place("OLD.TVX", std::ios::binary | std::ios::app);
    in_place.put('x');
  }
  FreshScreen();
  SaveAs("./OLD.TVX");
  terminal.Press(Key('n'));
  EXPECT_TRUE(Run(SaveBank));
  EXPECT_TRUE(asked());
  EXPECT_NE(ReadFile("OLD.TVX"), BankBytes());
}

}  // namespace
