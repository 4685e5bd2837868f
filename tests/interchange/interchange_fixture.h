#pragma once
// Helpers of the interchange tests: seeded random banks, hex text to bytes, scratch directories.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bank/patch_bank.h"

namespace interchange_test {

using Bytes = std::vector<uint8_t>;

enum class RecordBits { kLowFour, kAnyByte };

// A bank as a .TVX file can hold it: every patch is either empty (all zero) or has a name
// whose first byte is not NUL. Names use every byte value, NULs and blanks included; records
// hold 4 data bits a byte, or any byte at all.
inline PatchBankData RandomBank(std::mt19937& random, RecordBits bits) {
  PatchBankData bank{};
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int n = 0; n < kPatchCount; ++n) {
    if (percent(random) < 10) continue;  // an empty patch
    int style = percent(random);
    for (int i = 0; i < kNameLength; ++i) {
      int value = style < 50 ? "ABCDEFGHIJ klmnop 0123456789"[byte(random) % 28] : byte(random);
      if (style >= 80 && i >= 6) value = 0;  // a shorter name ending in NULs
      bank.names[n][i] = static_cast<char>(value);
    }
    if (bank.names[n][0] == '\0') bank.names[n][0] = 'x';
    for (uint8_t& b : bank.records[n])
      b = static_cast<uint8_t>(bits == RecordBits::kLowFour ? byte(random) & 0x0F : byte(random));
  }
  return bank;
}

// Every patch of the bank named "P", so that each holds data, whatever its record.
inline void NameEveryPatch(PatchBankData& bank) {
  for (PatchName& name : bank.names) name[0] = 'P';
}

// "F0 01 02 05 ..." (blanks, line ends and # comments to the end of a line ignored) as bytes.
inline Bytes FromHex(const std::string& text) {
  Bytes bytes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
  }
  return bytes;
}

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A directory of its own for one test, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/tulvex-interchange-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace interchange_test
