#pragma once
// Reading the help file: the "*I" line, the index of 36-byte records, the category texts as lines
// of at most 79 characters, and the caret markup of a text line. Everything reads through a
// ByteSource, so the reader works the same on a file and on bytes in memory.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace ui {

// Bytes read from any position, also past the end (where there are none).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `into.size()` bytes from `position`; gives how many were read (0 at or past the end).
  virtual size_t ReadAt(uint64_t position, std::span<uint8_t> into) = 0;
};

class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t ReadAt(uint64_t position, std::span<uint8_t> into) override;

 private:
  std::span<const uint8_t> bytes_;
};

// A regular file opened for binary reading, closed when the source goes.
class FileByteSource : public ByteSource {
 public:
  // nullptr when the file cannot be opened or is not a regular file (a directory, a pipe, a device).
  static std::unique_ptr<FileByteSource> Open(const char* name);
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;
  size_t ReadAt(uint64_t position, std::span<uint8_t> into) override;

 private:
  explicit FileByteSource(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

constexpr int kHelpIndexEntrySize = 36;
constexpr int kHelpNameSize = 30;
constexpr uint32_t kHelpIndexEnd = 0xFFFFFFFF;

struct HelpIndexEntry {
  int16_t category = 0;
  std::array<char, kHelpNameSize> name{};  // NUL-padded; a full 30 bytes has no NUL
  uint32_t offset = 0;                     // kHelpIndexEnd ends the index
};

// One record from its 36 bytes, numbers little-endian.
HelpIndexEntry DecodeHelpIndexEntry(std::span<const uint8_t, kHelpIndexEntrySize> bytes);
// The index name against a reference text: without regard to case, over at most 30 bytes.
bool HelpNameMatches(const HelpIndexEntry& entry, std::string_view name);

// The longest piece of a text line read at once, line feed included.
constexpr int kHelpLineLength = 79;

enum class HelpLineKind {
  kText,         // page text
  kPageBreak,    // a line beginning "*P": the page ends, the next one starts on the following line
  kCategoryEnd,  // a line beginning "*E", or the end of the file
};

struct HelpLine {
  std::array<char, kHelpLineLength + 1> text{};  // NUL-terminated
  int length = 0;
  std::string_view View() const { return {text.data(), static_cast<size_t>(length)}; }
};

class HelpFile {
 public:
  explicit HelpFile(ByteSource& source) : source_(source) {}
  // Positions the file at the text of the first index record with `category` and gives true;
  // false when the first line is not "*I" or the index holds no such record.
  bool FindCategory(int category);
  // The same search by index name (a cross reference's text).
  bool FindCategory(std::string_view name);
  // The next piece of text line. A last line that reaches the end of the file without a line feed
  // is not text: it reads as the end of the category.
  HelpLineKind ReadLine(HelpLine& line);
  // Moves past `pages` page breaks from the current position; false when the category ends first.
  bool SkipPages(int pages);
  uint64_t Position() const { return buffer_start_ + next_; }
  void Seek(uint64_t position) {
    buffer_start_ = position;
    next_ = filled_ = 0;
  }

 private:
  template <typename Matches>
  bool Find(Matches matches);
  bool ReadFirstLine();
  // The next byte, or -1 at the end of the file.
  int ReadByte() { return next_ < filled_ || Refill() ? buffer_[next_++] : -1; }
  bool AtEnd() { return next_ >= filled_ && !Refill(); }
  bool Refill();

  ByteSource& source_;
  std::array<uint8_t, 4096> buffer_{};
  uint64_t buffer_start_ = 0;  // file position of buffer_[0]
  size_t next_ = 0, filled_ = 0;
};

// A cross reference on a text line: its text, shown in place at `column` of the shown line.
struct HelpReference {
  int column = 0;
  int length = 0;
  std::array<char, kHelpLineLength + 1> text{};  // NUL-terminated
  std::string_view View() const { return {text.data(), static_cast<size_t>(length)}; }
};

// The most cross references one line of 79 characters can hold ("^x^" each).
constexpr int kHelpReferencesPerLine = kHelpLineLength / 3 + 1;

// A text line as shown: "^^" becomes "^", a pair of carets around a text becomes that text (a cross
// reference), a caret without a partner is shown as it is; a "\r" before the line feed is dropped.
struct ShownHelpLine {
  std::array<char, kHelpLineLength + 1> text{};
  int length = 0;
  std::array<HelpReference, kHelpReferencesPerLine> references{};
  int reference_count = 0;
  std::string_view View() const { return {text.data(), static_cast<size_t>(length)}; }
};

void ParseHelpMarkup(std::string_view line, ShownHelpLine& shown);

}  // namespace ui
