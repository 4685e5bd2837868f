#pragma once
// Small help files built byte by byte for the tests, and a scratch directory to put them in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace help_test {

// One 36-byte index record: number, NUL-padded name, offset, little-endian.
inline std::string IndexRecord(int number, std::string_view name, uint32_t offset) {
  std::string record(36, '\0');
  record[0] = static_cast<char>(number & 0xFF);
  record[1] = static_cast<char>((number >> 8) & 0xFF);
  for (size_t i = 0; i < name.size() && i < 30; ++i) record[2 + i] = name[i];
  for (int i = 0; i < 4; ++i) record[32 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  return record;
}

inline std::string IndexEnd() { return IndexRecord(0, "", 0xFFFFFFFF); }

struct Category {
  int number;
  std::string name;
  std::string text;  // lines, "*P" and "*E" included as the test wants them
};

// "*I\n", one index record per category, the end record, then the texts in order.
inline std::string HelpFileOf(const std::vector<Category>& categories,
                              std::string_view first_line = "*I\n") {
  std::string file(first_line);
  size_t offset = file.size() + 36 * (categories.size() + 1);
  std::string texts;
  for (const Category& c : categories) {
    file += IndexRecord(c.number, c.name, static_cast<uint32_t>(offset + texts.size()));
    texts += c.text;
  }
  return file + IndexEnd() + texts;
}

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A fresh directory under the system's temporary one, removed again with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tulvex-help-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string Write(std::string_view name, std::string_view bytes) const {
    std::string file = path_ + "/" + std::string(name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::string path_;
};

// Makes a directory the current one for a test and goes back afterwards.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }

 private:
  std::filesystem::path before_;
};

}  // namespace help_test
