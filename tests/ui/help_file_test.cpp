// The help file reader on bytes in memory: first line, index, text lines, markup, bad input.
#include "ui/help_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "ui/help_fixtures.h"

namespace {

using help_test::Bytes;
using help_test::Category;
using help_test::HelpFileOf;
using help_test::IndexEnd;
using help_test::IndexRecord;

// The text of the category found by number, line by line up to its end, pages joined by "|".
std::string TextOf(const std::string& file_bytes, int category) {
  std::vector<uint8_t> bytes = Bytes(file_bytes);
  ui::MemoryByteSource source(bytes);
  ui::HelpFile file(source);
  if (!file.FindCategory(category)) return "<not found>";
  std::string text;
  ui::HelpLine line;
  for (;;) {
    ui::HelpLineKind kind = file.ReadLine(line);
    if (kind == ui::HelpLineKind::kCategoryEnd) return text;
    text += kind == ui::HelpLineKind::kPageBreak ? std::string("|") : std::string(line.View());
  }
}

TEST(HelpFileTest, FirstLineMustBeginWithStarIAndEndWithinEightyCharacters) {
  struct Case {
    std::string first_line;
    bool found;
  };
  const Case cases[] = {
      {"*I\n", true},
      {"*i\r\n", true},
      {"*Index of the help\n", true},
      {"*I" + std::string(76, 'x') + "\n", true},  // 79 characters, line feed included
      {"*I" + std::string(77, 'x') + "\n", false},  // 80: too long
      {"*X\n", false},
      {" *I\n", false},
      {"I*\n", false},
      {"*\n", false},
      {"\n", false},
  };
  for (const Case& c : cases) {
    std::string file = HelpFileOf({{7, "Seven", "text\n*E\n"}}, c.first_line);
    EXPECT_EQ(TextOf(file, 7), c.found ? "text\n" : "<not found>") << c.first_line;
  }
  EXPECT_EQ(TextOf("", 7), "<not found>");
  EXPECT_EQ(TextOf("*I", 7), "<not found>");
}

TEST(HelpFileTest, IndexRecordsAreLittleEndian) {
  const uint8_t bytes[36] = {0xFE, 0xFF, 'C', 'u', 't', 'o', 'f', 'f', 0, 0, 0,    0,
                             0,    0,    0,   0,   0,   0,   0,   0,   0, 0, 0,    0,
                             0,    0,    0,   0,   0,   0,   0,   0,   1, 2, 0x03, 0x84};
  ui::HelpIndexEntry entry = ui::DecodeHelpIndexEntry(std::span<const uint8_t, 36>(bytes));
  EXPECT_EQ(entry.category, -2);
  EXPECT_EQ(std::string(entry.name.data()), "Cutoff");
  EXPECT_EQ(entry.offset, 0x84030201u);
  // 0x0126 is 294, not 0x2601.
  std::string file = "*I\n" + IndexRecord(0x0126, "x", 3 + 72) + IndexEnd() + "big\n*E\n";
  EXPECT_EQ(TextOf(file, 294), "big\n");
  EXPECT_EQ(TextOf(file, 0x2601), "<not found>");
}

TEST(HelpFileTest, IndexEndsAtTheEndRecordOrTheEndOfTheFile) {
  std::string text = "found\n*E\n";
  // A record after the end record does not count.
  std::string after_end = "*I\n" + IndexRecord(1, "a", 111) + IndexEnd() + IndexRecord(2, "b", 111);
  EXPECT_EQ(TextOf(after_end + text, 1), "found\n");
  EXPECT_EQ(TextOf(after_end + text, 2), "<not found>");
  // Only all four bytes 0xFF end the index.
  std::string almost = "*I\n" + IndexRecord(5, "a", 0xFFFFFF7F) + IndexRecord(6, "b", 111) +
                       IndexEnd() + text;
  EXPECT_EQ(TextOf(almost, 6), "found\n");
  // Without an end record the index runs to the end of the file; a cut record is not read.
  std::string no_end = "*I\n" + IndexRecord(3, "c", 0) + IndexRecord(4, "d", 0);
  EXPECT_EQ(TextOf(no_end, 4), "*I\n");  // offset 0: the text is the file from its start
  EXPECT_EQ(TextOf(no_end.substr(0, no_end.size() - 1), 4), "<not found>");
}

TEST(HelpFileTest, FirstOfTwoRecordsWithTheSameNumberCounts) {
  std::string file = HelpFileOf({{9, "First", "first\n*E\n"}, {9, "Second", "second\n*E\n"}});
  EXPECT_EQ(TextOf(file, 9), "first\n");
}

TEST(HelpFileTest, OffsetsPastTheEndGiveAnEmptyCategory) {
  for (uint32_t offset : {200u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
    std::string file = "*I\n" + IndexRecord(1, "a", offset) + IndexEnd() + "never\n*E\n";
    EXPECT_EQ(TextOf(file, 1), "") << offset;
  }
}

TEST(HelpFileTest, FindByNameIgnoresCaseOverAtMostThirtyBytes) {
  std::string thirty(30, 'N');  // a full name has no NUL
  std::string file = HelpFileOf({{1, "Cutoff", "c\n*E\n"},
                                 {2, "Filter Envelope", "f\n*E\n"},
                                 {3, thirty, "t\n*E\n"},
                                 {4, "cutoff", "second\n*E\n"}});
  std::vector<uint8_t> bytes = Bytes(file);
  ui::MemoryByteSource source(bytes);
  ui::HelpFile help(source);
  ui::HelpLine line;
  auto found = [&](std::string_view name) -> std::string {
    if (!help.FindCategory(name)) return "<not found>";
    help.ReadLine(line);
    return std::string(line.View());
  };
  EXPECT_EQ(found("CUTOFF"), "c\n");
  EXPECT_EQ(found("filter envelope"), "f\n");
  EXPECT_EQ(found("Cut"), "<not found>");
  EXPECT_EQ(found("Cutoffs"), "<not found>");
  EXPECT_EQ(found(std::string(30, 'n')), "t\n");
  EXPECT_EQ(found(std::string(34, 'n')), "t\n");  // compared over 30 bytes only
  EXPECT_EQ(found(std::string(29, 'n')), "<not found>");
}

TEST(HelpFileTest, PagesAndTheCategoryEnd) {
  struct Case {
    std::string text;
    std::string read;
  };
  const Case cases[] = {
      {"one\n*P\ntwo\n*E\nnever\n", "one\n|two\n"},
      {"one\n*p\ntwo\n*e\nnever\n", "one\n|two\n"},      // either case
      {"one\n*Page\ntwo\n*End\n", "one\n|two\n"},        // only the first two characters count
      {"one\r\n*P\r\ntwo\r\n*E\r\n", "one\r\n|two\r\n"},  // "\r\n" line ends
      {"one\n*P\ntwo\n", "one\n|two\n"},                  // the end of the file ends it too
      {"one\ntwo", "one\n"},                              // a last line without a line feed
      {"one\n*P", "one\n"},                               // is not read, not even a page break
      {"*\nP*\n *P\n*E\n", "*\nP*\n *P\n"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextOf(HelpFileOf({{1, "a", c.text}}), 1), c.read) << c.text;
}

TEST(HelpFileTest, LongLinesAreReadInPiecesOfSeventyNineCharacters) {
  std::string long_line = std::string(79, 'a') + std::string(79, 'b') + "*Pc\n";
  std::vector<uint8_t> bytes = Bytes(HelpFileOf({{1, "a", long_line + "*E\n"}}));
  ui::MemoryByteSource source(bytes);
  ui::HelpFile file(source);
  ASSERT_TRUE(file.FindCategory(1));
  ui::HelpLine line;
  EXPECT_EQ(file.ReadLine(line), ui::HelpLineKind::kText);
  EXPECT_EQ(line.View(), std::string(79, 'a'));
  EXPECT_EQ(file.ReadLine(line), ui::HelpLineKind::kText);
  EXPECT_EQ(line.View(), std::string(79, 'b'));
  // The rest of the line is a line of its own, and here it begins "*P".
  EXPECT_EQ(file.ReadLine(line), ui::HelpLineKind::kPageBreak);
  EXPECT_EQ(file.ReadLine(line), ui::HelpLineKind::kCategoryEnd);
  // A piece of 79 characters that reaches the end of the file has no line feed: not read.
  EXPECT_EQ(TextOf(HelpFileOf({{1, "a", "x\n" + std::string(79, 'z')}}), 1), "x\n");
}

TEST(HelpFileTest, SkipPagesStopsAtTheCategoryEnd) {
  std::vector<uint8_t> bytes = Bytes(HelpFileOf({{1, "a", "p0\n*P\np1\n*P\np2\n*E\n*P\n"}}));
  ui::MemoryByteSource source(bytes);
  ui::HelpFile file(source);
  ASSERT_TRUE(file.FindCategory(1));
  uint64_t start = file.Position();
  ui::HelpLine line;
  EXPECT_TRUE(file.SkipPages(2));
  file.ReadLine(line);
  EXPECT_EQ(line.View(), "p2\n");
  file.Seek(start);
  EXPECT_FALSE(file.SkipPages(3));  // the "*P" after "*E" belongs to no category
}

TEST(HelpFileTest, CaretMarkup) {
  struct Reference {
    int column;
    std::string text;
  };
  struct Case {
    std::string line;
    std::string shown;
    std::vector<Reference> references;
  };
  const Case cases[] = {
      {"2^^3 = 8\n", "2^3 = 8\n", {}},
      {"See ^Cutoff^ and ^Resonance^.\n", "See Cutoff and Resonance.\n",
       {{4, "Cutoff"}, {15, "Resonance"}}},
      {"^a^^b^\n", "ab\n", {{0, "a"}, {1, "b"}}},
      {"^^^x^\n", "^x\n", {{1, "x"}}},
      {"a ^ b\n", "a ^ b\n", {}},              // a caret without a partner shows as it is
      {"^open\n", "^open\n", {}},
      {"^x^ ^y\n", "x ^y\n", {{0, "x"}}},
      {"^^^\n", "^^\n", {}},
      {"line\r\n", "line\n", {}},              // "\r" of the line end dropped
      {"mid\rdle\n", "mid\rdle\n", {}},
      {"^no\nend^", "^no\nend^", {}},          // never across a line feed
  };
  for (const Case& c : cases) {
    ui::ShownHelpLine shown;
    ui::ParseHelpMarkup(c.line, shown);
    EXPECT_EQ(shown.View(), c.shown) << c.line;
    ASSERT_EQ(shown.reference_count, static_cast<int>(c.references.size())) << c.line;
    for (size_t i = 0; i < c.references.size(); ++i) {
      EXPECT_EQ(shown.references[i].column, c.references[i].column) << c.line;
      EXPECT_EQ(shown.references[i].View(), c.references[i].text) << c.line;
    }
  }
}

TEST(HelpFileTest, MostReferencesALineCanHold) {
  std::string line;
  for (int i = 0; i < 26; ++i) line += "^" + std::string(1, static_cast<char>('a' + i)) + "^";
  line += "\n";  // 79 characters
  ui::ShownHelpLine shown;
  ui::ParseHelpMarkup(line, shown);
  EXPECT_EQ(shown.reference_count, 26);
  EXPECT_EQ(shown.View(), "abcdefghijklmnopqrstuvwxyz\n");
}

// Random and mangled files: every search and read ends, within the bytes.
TEST(HelpFileTest, RandomBytesNeverRunAway) {
  std::mt19937 random(600);
  std::string good = HelpFileOf({{1, "One", "a ^Two^\n*P\nb\n*E\n"}, {2, "Two", "c ^^\n*E\n"}});
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    if (round % 3 == 0) {
      bytes.resize(random() % 300);
      for (char& b : bytes) b = static_cast<char>(random());
      if (round % 2 == 0) bytes = "*I\n" + bytes;
    } else {
      bytes = good.substr(0, random() % (good.size() + 1));  // truncated
      if (round % 3 == 2 && !bytes.empty()) bytes[random() % bytes.size()] = static_cast<char>(random());
    }
    std::vector<uint8_t> data = Bytes(bytes);
    ui::MemoryByteSource source(data);
    ui::HelpFile file(source);
    for (int category : {1, 2, 0x4F4F}) {
      if (!file.FindCategory(category)) continue;
      ui::HelpLine line;
      ui::ShownHelpLine shown;
      std::vector<std::string> references;
      int lines = 0;
      while (file.ReadLine(line) != ui::HelpLineKind::kCategoryEnd) {
        ASSERT_LE(line.length, 79);
        ASSERT_LE(++lines, 300);
        ui::ParseHelpMarkup(line.View(), shown);
        ASSERT_LE(shown.length, line.length);
        for (int r = 0; r < shown.reference_count; ++r)
          references.emplace_back(shown.references[r].View());
      }
      for (const std::string& name : references) file.FindCategory(name);
    }
  }
}

TEST(HelpFileTest, FileSourceReadsARegularFileOnly) {
  help_test::ScratchDirectory dir;
  std::string path = dir.Write("TULVEX.HLP", HelpFileOf({{3, "c", "on disk\n*E\n"}}));
  auto source = ui::FileByteSource::Open(path.c_str());
  ASSERT_NE(source, nullptr);
  ui::HelpFile file(*source);
  ASSERT_TRUE(file.FindCategory(3));
  ui::HelpLine line;
  EXPECT_EQ(file.ReadLine(line), ui::HelpLineKind::kText);
  EXPECT_EQ(line.View(), "on disk\n");
  // Texts beyond the first buffers of the file, and a line across a buffer's end.
  std::string far_text = std::string(4095, 'x') + "\nacross\n*E\n";
  std::string far = "*I\n" + IndexRecord(8, "far", 5000) + IndexEnd();
  far += std::string(5000 - far.size(), '-') + far_text;
  std::string far_path = dir.Write("FAR.HLP", far);
  auto far_source = ui::FileByteSource::Open(far_path.c_str());
  ASSERT_NE(far_source, nullptr);
  ui::HelpFile far_file(*far_source);
  ASSERT_TRUE(far_file.FindCategory(8));
  ASSERT_TRUE(far_file.SkipPages(0));
  int pieces = 0;
  while (far_file.ReadLine(line) == ui::HelpLineKind::kText && line.View() != "across\n") ++pieces;
  EXPECT_EQ(line.View(), "across\n");
  EXPECT_EQ(pieces, 4095 / 79 + 1);
  file.Seek(1u << 30);  // far past the end
  EXPECT_EQ(file.ReadLine(line), ui::HelpLineKind::kCategoryEnd);
  EXPECT_EQ(ui::FileByteSource::Open((dir.path() + "/missing").c_str()), nullptr);
  EXPECT_EQ(ui::FileByteSource::Open(dir.path().c_str()), nullptr);  // a directory
  std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ui::FileByteSource::Open(fifo.c_str()), nullptr);  // and it does not wait for a writer
}

}  // namespace
