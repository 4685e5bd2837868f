// The backend table: which row takes a --midi word, the help made from the rows, and the words
// the man pages and completions offer, which must be the table's.
#include "midi/backends/backend_table.h"

#include <gtest/gtest.h>

#include "support/source_lists.h"

namespace {

TEST(BackendTable, EachWordGoesToItsRowAndTheHelpNamesThemAll) {
  struct Case {
    const char* midi;
    const char* row;
  } cases[] = {{"sim", "sim"},       {"none", "none"},          {"hw:1,0", "hw:C,D"},
               {"hw:x", "hw:C,D"},    {"/dev/midi1", "a device path"}, {"simx", "a device path"},
               {"None", "a device path"}, {"./port", "a device path"}};
  for (const Case& c : cases) EXPECT_STREQ(BackendFor(c.midi).shown, c.row) << c.midi;
  EXPECT_EQ(MidiWordList(), "a device path, hw:C,D, sim or none");
  EXPECT_EQ(MidiOptionHelp(),
            "MIDI interface: a device path, hw:C,D, sim or none (default: the first raw MIDI "
            "device found, else none)");
}

TEST(BackendTable, ManPagesAndCompletionsOfferEveryFixedWord) {
  std::vector<std::string> fixed;
  for (const BackendRow& row : Backends())
    if (row.word != nullptr) fixed.push_back(row.word);
  const std::string completion = R"x(--midi\)\s*COMPREPLY=\(\$\(compgen -W "([a-z ]*))x";
  struct Case {
    const char* file;
    std::string pattern;
  } cases[] = {
      {"data/completions/tulvex", completion},
      {"data/completions/tulvex-bank", completion},
      {"data/completions/tulvex-library", completion},
      // tulvex(1)'s MIDI DEVICES: one entry for each fixed word.
      {"man/tulvex.1", R"x(\.TP\n\.B ([a-z]+)\n)x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(source_lists::ListedWords(c.file, c.pattern), fixed);
  }
  for (const char* page : {"man/tulvex-library.1"})
    EXPECT_NE(source_lists::SourceText(page).find(MidiWordList()), std::string::npos) << page;
}

}  // namespace
