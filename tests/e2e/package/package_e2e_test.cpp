// The programs as a user installs them: the Debian package that `make package` builds (its control
// fields, its file list, the programs unpacked from it) and an install under another prefix; in
// both, tulvex started in an empty folder finds the help file installed beside it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vterm_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuild = TULVEX_BINARY_DIR;
const std::string kSource = TULVEX_SOURCE_DIR;

struct Output {
  int status = -1;
  std::string text;  // standard output and standard error together
};

Output Shell(const std::string& command) {
  Output output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.text.append(buffer, n);
  int status = ::pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A help file of one category, 40 (the main menu's first entry), whose page is `text`.
std::string OneCategoryHelpFile(const std::string& text) {
  std::string file = "*I\n";
  auto record = [&](int number, const std::string& name, uint32_t offset) {
    std::string bytes(36, '\0');
    bytes[0] = static_cast<char>(number & 0xFF);
    bytes[1] = static_cast<char>(number >> 8);
    name.copy(bytes.data() + 2, 29);
    for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    file += bytes;
  };
  record(40, "Receive", static_cast<uint32_t>(file.size() + 2 * 36));
  record(0, "", 0xFFFFFFFF);
  return file + text + "\n*E\n";
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tulvex-package-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// F1 in the main menu of `program` started in `directory`: true when the help window shows `text`.
bool HelpShows(const fs::path& program, const fs::path& directory, const std::string& text,
               std::string& screen) {
  VtermSession session(program.string(), {"--midi", "none"}, 25, 80, "xterm-256color",
                       directory.string());
  if (!session.WaitForText("Quit", 19)) {
    screen = session.ScreenText();
    return false;
  }
  session.Send(keys::kF1);
  bool shown = session.WaitForText(text, 4);
  screen = session.ScreenText();
  session.Send(keys::kEsc);
  session.Pump(100);
  session.Send(keys::kEsc);
  session.WaitForText("Quit The Program? [Y,n]:", 12);
  session.Send("y");
  session.WaitForExit();
  return shown;
}

// The programs this build installs: tulvex-bank and tulvex-library only when they were built.
std::vector<std::string> ExpectedPrograms() {
  std::vector<std::string> programs = {"tulvex", "tulvex-p600sim"};
  for (const char* optional : {"tulvex-bank", "tulvex-library"})
    if (fs::exists(kBuild + "/" + optional)) programs.push_back(optional);
  return programs;
}

// What the package must hold, as dpkg-deb lists it (.gz taken off): each program with its man
// page, and its bash completion when it has one.
std::vector<std::string> ExpectedFiles() {
  std::vector<std::string> files = {"./usr/share/tulvex/TULVEX.HLP", "./usr/share/tulvex/LIBRARY.HLP",
                                    "./usr/share/applications/tulvex.desktop",
                                    "./usr/share/icons/hicolor/scalable/apps/tulvex.svg",
                                    "./usr/share/lintian/overrides/tulvex",
                                    "./usr/share/doc/tulvex/README.md",
                                    "./usr/share/doc/tulvex/copyright",
                                    "./usr/share/doc/tulvex/changelog",
                                    "./usr/share/doc/tulvex/changelog.Debian"};
  for (const std::string& program : ExpectedPrograms()) {
    files.push_back("./usr/bin/" + program);
    files.push_back("./usr/share/man/man1/" + program + ".1");
    if (fs::exists(kSource + "/data/completions/" + program))
      files.push_back("./usr/share/bash-completion/completions/" + program);
  }
  return files;
}

// "1.0-1": the version at the top of debian/changelog.
std::string DebianVersion() {
  std::string top = FileText(kSource + "/debian/changelog");
  size_t open = top.find('('), close = top.find(')');
  return open < close && close != std::string::npos ? top.substr(open + 1, close - open - 1) : "";
}

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (Shell("command -v dpkg-deb").status != 0 || Shell("command -v dpkg-shlibdeps").status != 0)
      return;
    scratch_ = new ScratchFolder();
    Output built = Shell(std::string(TULVEX_CPACK_COMMAND) + " -G DEB --config " +
                         Quoted(kBuild + "/CPackConfig.cmake") + " -B " +
                         Quoted(scratch_->path().string()));
    build_log_ = new std::string(built.text);
    for (const auto& entry : fs::directory_iterator(scratch_->path()))
      if (entry.path().extension() == ".deb") package_ = new fs::path(entry.path());
  }
  static void TearDownTestSuite() {
    delete package_;
    delete build_log_;
    delete scratch_;
    package_ = nullptr;
    build_log_ = nullptr;
    scratch_ = nullptr;
  }
  void SetUp() override {
    if (scratch_ == nullptr) GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed";
    ASSERT_NE(package_, nullptr) << *build_log_;
  }
  static std::string Field(const std::string& name) {
    Output field = Shell("dpkg-deb -f " + Quoted(package_->string()) + " " + name);
    return field.status == 0 ? field.text : "";
  }

  static ScratchFolder* scratch_;
  static std::string* build_log_;
  static fs::path* package_;
};

ScratchFolder* DebianPackage::scratch_ = nullptr;
std::string* DebianPackage::build_log_ = nullptr;
fs::path* DebianPackage::package_ = nullptr;

TEST_F(DebianPackage, ControlFields) {
  ASSERT_EQ(DebianVersion().rfind(TULVEX_VERSION "-", 0), 0u) << DebianVersion();
  EXPECT_EQ(package_->filename().string().rfind("tulvex_" + DebianVersion() + "_", 0), 0u)
      << *package_;
  EXPECT_EQ(Field("Package"), "tulvex\n");
  EXPECT_EQ(Field("Version"), DebianVersion() + "\n");
  EXPECT_EQ(Field("Section"), "sound\n");
  EXPECT_NE(Field("Maintainer").find('@'), std::string::npos) << Field("Maintainer");
  // A short description on the first line, a long one after it.
  std::string description = Field("Description");
  size_t first_line = description.find('\n');
  ASSERT_NE(first_line, std::string::npos);
  EXPECT_GT(first_line, 10u) << description;
  EXPECT_GT(description.size() - first_line, 200u) << description;
  // It names every program it installs, each with what it is for.
  for (const std::string& program : ExpectedPrograms())
    EXPECT_NE(description.find("\n  * " + program + ": "), std::string::npos)
        << program << " in " << description;
  // The run-time dependencies, computed from the programs.
  std::string depends = Field("Depends");
  for (const char* library : {"libc6", "libncursesw6", "libstdc++6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
}

TEST_F(DebianPackage, FileList) {
  Output listing = Shell("dpkg-deb -c " + Quoted(package_->string()));
  ASSERT_EQ(listing.status, 0) << listing.text;
  std::vector<std::string> files;
  std::istringstream lines(listing.text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == 'd') continue;  // directories
    std::string path = line.substr(line.rfind(' ') + 1);
    if (path.size() > 3 && path.substr(path.size() - 3) == ".gz") path.resize(path.size() - 3);
    files.push_back(path);
  }
  std::vector<std::string> expected = ExpectedFiles();
  std::sort(files.begin(), files.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected) << listing.text;
}

TEST_F(DebianPackage, UnpackedProgramsRunAndFindTheirHelp) {
  const fs::path root = scratch_->path() / "root";
  Output unpacked = Shell("dpkg-deb -x " + Quoted(package_->string()) + " " + Quoted(root.string()));
  ASSERT_EQ(unpacked.status, 0) << unpacked.text;

  Output version = Shell(Quoted((root / "usr/bin/tulvex").string()) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.text, "tulvex " TULVEX_VERSION "\n");
  Output simulator = Shell(Quoted((root / "usr/bin/tulvex-p600sim").string()) + " --version");
  EXPECT_EQ(simulator.status, 0);
  EXPECT_EQ(simulator.text, "tulvex-p600sim " TULVEX_VERSION "\n");

  // The shipped files, as they are in the source tree.
  const fs::path help = root / "usr/share/tulvex/TULVEX.HLP";
  EXPECT_EQ(FileText(help), FileText(kSource + "/data/TULVEX.HLP"));
  // The copyright file in Debian's machine-readable form, with the licence's own words.
  const std::string copyright = FileText(root / "usr/share/doc/tulvex/copyright");
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u)
      << copyright;
  EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos);
  EXPECT_NE(copyright.find(" SOFTWARE.\n"), std::string::npos);
  EXPECT_NE(FileText(kSource + "/LICENSE").find("MIT License"), std::string::npos);

  // The programs carry no .comment section (the compiler's version strings).
  if (Shell("command -v readelf").status == 0) {
    for (const std::string& program : ExpectedPrograms()) {
      Output sections = Shell("readelf -S " + Quoted((root / "usr/bin" / program).string()));
      EXPECT_EQ(sections.status, 0) << sections.text;
      EXPECT_EQ(sections.text.find(".comment"), std::string::npos) << program;
    }
  }

  // F1 in an empty folder reads the installed file: made different from the source tree's here,
  // so that the build tree's help (which the program would find next) cannot pass for it.
  WriteFile(help, OneCategoryHelpFile("Installed with the package"));
  const fs::path empty = scratch_->path() / "empty";
  fs::create_directory(empty);
  std::string screen;
  EXPECT_TRUE(HelpShows(root / "usr/bin/tulvex", empty, "Installed with the package", screen))
      << screen;
}

// `cmake --install` under another prefix and a DESTDIR, as `make install PREFIX=... DESTDIR=...`
// runs it: the same layout, and the help found from wherever the program was put.
TEST(InstallTree, AnotherPrefixFindsItsHelpAndTheCurrentDirectoryStillWins) {
  ScratchFolder scratch;
  Output installed = Shell("DESTDIR=" + Quoted(scratch.path().string()) + " " +
                           Quoted(TULVEX_CMAKE_COMMAND) + " --install " + Quoted(kBuild) +
                           " --prefix /opt/tulvex-test");
  ASSERT_EQ(installed.status, 0) << installed.text;
  const fs::path prefix = scratch.path() / "opt/tulvex-test";
  for (std::string file : ExpectedFiles()) {
    file = file.substr(std::string("./usr/").size());
    if (file.rfind("share/lintian/", 0) == 0) {
      EXPECT_FALSE(fs::exists(prefix / file)) << file << ": for the Debian package only";
      continue;
    }
    EXPECT_TRUE(fs::exists(prefix / file) || fs::exists(prefix / (file + ".gz"))) << file;
  }

  WriteFile(prefix / "share/tulvex/TULVEX.HLP", OneCategoryHelpFile("Installed under a prefix"));
  const fs::path empty = scratch.path() / "empty";
  fs::create_directory(empty);
  std::string screen;
  EXPECT_TRUE(HelpShows(prefix / "bin/tulvex", empty, "Installed under a prefix", screen))
      << screen;

  // A user's own help file in the folder the program starts in comes first.
  const fs::path own = scratch.path() / "own";
  fs::create_directory(own);
  WriteFile(own / "TULVEX.HLP", OneCategoryHelpFile("My own help"));
  EXPECT_TRUE(HelpShows(prefix / "bin/tulvex", own, "My own help", screen)) << screen;
}

}  // namespace
