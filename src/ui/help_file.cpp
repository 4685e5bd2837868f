// The help file reader: index search, line reading and the caret markup.
#include "ui/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

namespace ui {

// --- Byte sources ---

size_t MemoryByteSource::ReadAt(uint64_t position, std::span<uint8_t> into) {
  // This test also keeps the subtraction below from wrapping round, as both numbers are unsigned.
  if (position >= bytes_.size()) return 0;
  size_t count = std::min<uint64_t>(into.size(), bytes_.size() - position);
  std::memcpy(into.data(), bytes_.data() + position, count);
  return count;
}

std::unique_ptr<FileByteSource> FileByteSource::Open(const char* name) {
  // Without O_NONBLOCK a pipe of that name would hold the open until a writer came.
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // The check is made on the open descriptor, not the name, so it holds for the very file that
  // will be read.
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<FileByteSource>(new FileByteSource(fd));
}

FileByteSource::~FileByteSource() { ::close(descriptor_); }

size_t FileByteSource::ReadAt(uint64_t position, std::span<uint8_t> into) {
  // A larger position would not fit the signed off_t that pread takes.
  if (position > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  for (;;) {
    ssize_t count = ::pread(descriptor_, into.data(), into.size(), static_cast<off_t>(position));
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) return 0;  // a read error ends the file there
  }
}

// Called when the buffer is used up, so buffer_start_ + next_ is the first byte not yet read. At
// the end of the file the buffer stays empty and Position() does not move, so calling again does
// no harm.
bool HelpFile::Refill() {
  buffer_start_ += next_;
  next_ = 0;
  filled_ = source_.ReadAt(buffer_start_, buffer_);
  return filled_ > 0;
}

// --- Index ---

HelpIndexEntry DecodeHelpIndexEntry(std::span<const uint8_t, kHelpIndexEntrySize> bytes) {
  HelpIndexEntry entry;
  // Low byte first, and signed: FF FF reads as -1.
  entry.category = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  for (int i = 0; i < kHelpNameSize; ++i) entry.name[i] = static_cast<char>(bytes[2 + i]);
  // The bytes are widened to unsigned first, because a top byte of 0x80 or more shifted by 24
  // would not fit an int.
  entry.offset = static_cast<uint32_t>(bytes[32]) | static_cast<uint32_t>(bytes[33]) << 8 |
                 static_cast<uint32_t>(bytes[34]) << 16 | static_cast<uint32_t>(bytes[35]) << 24;
  return entry;
}

// A name counts as NUL past its end, so "KEY" does not match the entry "KEYS": the fourth step
// compares NUL with S. When both reach NUL together, the names are equal.
bool HelpNameMatches(const HelpIndexEntry& entry, std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(kHelpNameSize); ++i) {
    int a = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
    int b = static_cast<unsigned char>(entry.name[i]);
    if (std::toupper(a) != std::toupper(b)) return false;
    if (a == 0) return true;
  }
  return true;
}

// On success the file stands just after the line feed, at the first index record, which is where
// Find reads on.
bool HelpFile::ReadFirstLine() {
  Seek(0);
  HelpLine line;
  int length = 0;
  int c = 0;
  // The line, its line feed included, is shorter than 80 characters.
  while (length < kHelpLineLength && (c = ReadByte()) >= 0) {
    line.text[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (length < 2 || line.text[length - 1] != '\n') return false;
  return line.text[0] == '*' && (line.text[1] == 'I' || line.text[1] == 'i');
}

// Walks the records in file order from the start, whatever the position was before. A record cut
// short by the end of the file counts as not found. After a failure the position is left somewhere
// in the index, so a caller that wants to read on must Seek first.
template <typename Matches>
bool HelpFile::Find(Matches matches) {
  if (!ReadFirstLine()) return false;
  std::array<uint8_t, kHelpIndexEntrySize> record{};
  for (;;) {
    for (int i = 0; i < kHelpIndexEntrySize; ++i) {
      int c = ReadByte();
      if (c < 0) return false;
      record[i] = static_cast<uint8_t>(c);
    }
    HelpIndexEntry entry = DecodeHelpIndexEntry(record);
    // Tested before `matches`, so the end record cannot be taken for a category.
    if (entry.offset == kHelpIndexEnd) return false;
    if (matches(entry)) {
      Seek(entry.offset);
      return true;
    }
  }
}

bool HelpFile::FindCategory(int category) {
  return Find([category](const HelpIndexEntry& entry) { return entry.category == category; });
}

bool HelpFile::FindCategory(std::string_view name) {
  return Find([name](const HelpIndexEntry& entry) { return HelpNameMatches(entry, name); });
}

// --- Text lines ---

HelpLineKind HelpFile::ReadLine(HelpLine& line) {
  line.length = 0;
  int c = 0;
  // The length is tested before the read, so the byte after a full piece stays for the next call:
  // a line of 100 bytes comes as 79 and then 21.
  while (line.length < kHelpLineLength && (c = ReadByte()) >= 0) {
    line.text[line.length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line.text[line.length] = '\0';
  bool line_feed = line.length > 0 && line.text[line.length - 1] == '\n';
  // A full piece of 79 without a line feed is still text as long as more bytes follow.
  if (line.length == 0 || (!line_feed && AtEnd())) return HelpLineKind::kCategoryEnd;
  if (line.length >= 2 && line.text[0] == '*') {
    char mark = static_cast<char>(std::toupper(static_cast<unsigned char>(line.text[1])));
    if (mark == 'P') return HelpLineKind::kPageBreak;
    if (mark == 'E') return HelpLineKind::kCategoryEnd;
  }
  return HelpLineKind::kText;
}

// On success the file stands at the first line of the wanted page; with 0 pages nothing is read.
bool HelpFile::SkipPages(int pages) {
  HelpLine line;
  while (pages > 0) {
    HelpLineKind kind = ReadLine(line);
    if (kind == HelpLineKind::kCategoryEnd) return false;
    if (kind == HelpLineKind::kPageBreak) --pages;
  }
  return true;
}

// --- Markup ---

void ParseHelpMarkup(std::string_view line, ShownHelpLine& shown) {
  shown.length = 0;
  shown.reference_count = 0;
  // Each shown character uses up at least one character of the line, so this limit also keeps
  // `shown.text` and the reference texts within their arrays, with room for the NUL.
  if (line.size() > static_cast<size_t>(kHelpLineLength)) line = line.substr(0, kHelpLineLength);
  size_t end = line.size();
  bool crlf = end >= 2 && line[end - 1] == '\n' && line[end - 2] == '\r';
  auto put = [&shown](char c) { shown.text[shown.length++] = c; };
  size_t i = 0;
  while (i < end) {
    char c = line[i];
    if (crlf && i == end - 2) {  // the "\r" of a "\r\n" line end
      ++i;
      continue;
    }
    if (c != '^') {
      put(c);
      ++i;
      continue;
    }
    if (i + 1 < end && line[i + 1] == '^') {
      put('^');
      i += 2;
      continue;
    }
    // In "See ^Keys^ now" the caret at 4 finds its partner at 9.
    size_t close = line.find('^', i + 1);
    size_t stop = line.find('\n', i + 1);
    bool unpaired = close == std::string_view::npos ||
                    (stop != std::string_view::npos && stop < close) ||
                    shown.reference_count == kHelpReferencesPerLine;
    if (unpaired) {
      put('^');  // no partner on this line: the caret is shown as it is
      ++i;
      continue;
    }
    HelpReference& reference = shown.references[shown.reference_count++];
    // Counted in shown characters, with earlier carets already gone, so that the menu can draw the
    // entry over the printed text.
    reference.column = shown.length;
    reference.length = 0;
    for (size_t k = i + 1; k < close; ++k) {
      reference.text[reference.length++] = line[k];
      put(line[k]);
    }
    reference.text[reference.length] = '\0';
    // Reading goes on after the closing caret, which must not open another reference.
    i = close + 1;
  }
  shown.text[shown.length] = '\0';
}

}  // namespace ui
