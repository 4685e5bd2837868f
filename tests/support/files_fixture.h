#pragma once
// Screen tests of the bank file screens: the headless kit, a fresh bank and a temporary working
// directory that is removed afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/bank_file.h"
#include "support/headless_fixture.h"
#include "ui/file_picker.h"

using Bytes = std::vector<uint8_t>;

class FilesTest : public HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    PatchBank = {};
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home_ = here;
    char pattern[] = "/tmp/tulvex-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    ASSERT_EQ(chdir(pattern), 0);
  }
  void TearDown() override {
    ui::SetDirectoryLister(nullptr);
    PatchBank = {};
    EXPECT_EQ(chdir(home_.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    HeadlessTest::TearDown();
  }

  // A blank screen and a terminal with no keys and no frames, for the next case of a table.
  void FreshScreen() {
    terminal = ui::HeadlessTerminal();
    ui::InitialiseVideo(terminal);
  }

  // Every patch named and filled: names of up to 10 characters (some padded with blanks, some
  // holding odd bytes) and records of 4-bit bytes.
  static void FillBank(unsigned seed) {
    std::mt19937 random(seed);
    for (int n = 0; n < kPatchCount; ++n) {
      PatchName& name = PatchBank.names[n];
      name = {};
      int length = 1 + static_cast<int>(random() % kNameLength);
      for (int i = 0; i < length; ++i) name[i] = static_cast<char>('A' + random() % 26);
      if (n % 7 == 0) name[length - 1] = ' ';
      if (n % 11 == 0) name[0] = static_cast<char>(0x80 + random() % 0x7F);
      for (uint8_t& byte : PatchBank.records[n]) byte = static_cast<uint8_t>(random() & 0x0F);
    }
  }
  // The bytes a bank file of the current bank holds.
  static Bytes BankBytes() {
    Bytes bytes;
    for (int n = 0; n < kPatchCount; ++n) {
      BankFileRecord record = BuildBankFileRecord(n);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
  }
  static void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The names in the working directory, sorted.
  static std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static int Mode(const std::string& path) {
    struct stat status{};
    return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
  }
  static int Key(char ch) { return key::ForCharacter(static_cast<unsigned char>(ch)); }

  // The frame at the i-th key wait; screen rows and columns.
  const ui::ScreenImage& Frame(size_t i) const { return terminal.frames().at(i); }
  const ui::ScreenImage& LastFrame() const { return terminal.frames().back(); }
  // Text inside the full-screen frame window (row and column counted inside its border).
  static std::string Inside(const ui::ScreenImage& frame, int row, int column, int length) {
    return Text(frame, row + 1, column + 1, length);
  }
  static int InsideAttribute(const ui::ScreenImage& frame, int row, int column) {
    return Attribute(frame, row + 1, column + 1);
  }
  // The text of the error box that a frame shows below (or above) the cursor, or "".
  static std::string ErrorText(const ui::ScreenImage& frame) {
    for (int row = 0; row + 1 < ui::kScreenRows; ++row) {
      std::string line = Text(frame, row, 0, 80);
      size_t title = line.find("[ Error ]");
      if (title == std::string::npos) continue;
      size_t left = line.rfind('\xDA', title);
      size_t right = line.find('\xBF', title);
      if (left == std::string::npos || right == std::string::npos) continue;
      return Text(frame, row + 1, static_cast<int>(left) + 2, static_cast<int>(right - left) - 3);
    }
    return "";
  }

  std::string home_;
  std::string directory_;
};
