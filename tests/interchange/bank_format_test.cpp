// The format table and what is made from it: the lists the programs show, --format's words, and
// the lists the man pages and completions type out, which must name every format and no other.
#include "interchange/bank_format.h"

#include <gtest/gtest.h>

#include "support/bank_format_lists.h"
#include "support/source_lists.h"

namespace interchange {
namespace {

TEST(BankFormatTable, TheListsShownAndTheWordsTaken) {
  EXPECT_EQ(FormatExtensionList(), TULVEX_BANK_EXTENSIONS);
  EXPECT_EQ(FormatWordList(), TULVEX_BANK_WORDS);
  EXPECT_EQ(UnknownExtension(), TULVEX_UNKNOWN_EXTENSION);
  struct Case {
    const char* word;
    std::optional<BankFormat> format;
  } cases[] = {{"tvx", BankFormat::kTvx}, {"SYX", BankFormat::kSyx}, {"Mid", BankFormat::kMid},
               {"json", BankFormat::kJson}, {".json", std::nullopt}, {"tv", std::nullopt},
               {"", std::nullopt}, {"wav", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(FormatOfWord(c.word), c.format) << c.word;
}

// The table's extensions, lower-case and without the dot, in its order.
std::vector<std::string> TableExtensions() {
  std::vector<std::string> all;
  for (const BankFormatRow& row : BankFormats())
    for (std::string extension : row.extensions) {
      for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      all.push_back(extension.substr(1));
    }
  return all;
}

TEST(BankFormatTable, ManPagesAndCompletionsListEveryFormat) {
  using source_lists::ListedWords;
  std::vector<std::string> words;
  for (const BankFormatRow& row : BankFormats()) words.push_back(row.word);
  const std::string bash_glob = R"x(\[[A-Za-z]([A-Za-z])\])x";  // [Tt] is t
  struct Case {
    const char* file;
    std::string pattern, word;
    std::vector<std::string> listed;
  } cases[] = {
      {"man/tulvex.1", R"x(A bank file to open at start: a word ending in\n([\s\S]*?)in any mix)x",
       R"x([ (]\.([A-Za-z0-9]+))x", TableExtensions()},
      {"man/tulvex-bank.1", R"x(\n\.B (\.[A-Za-z0-9]+)\n)x", R"x(\.([A-Za-z0-9]+))x",
       TableExtensions()},
      {"man/tulvex-bank.1", R"x(standard output as an output:\n\.BR ([^\n]*))x", "([a-z]+)", words},
      {"man/tulvex-library.1", R"x(Imports bank files (\([^)]*), as)x", R"x([ (]\.([A-Za-z0-9]+))x",
       TableExtensions()},
      {"data/library-help.txt", R"x(The extension chooses the format:\n\n([^\n]*))x",
       R"x(\.([A-Za-z0-9]+))x", TableExtensions()},
      {"data/completions/tulvex", R"x(grep -iE '\\\.\(([a-z|]+)\)\$')x", "([a-z0-9]+)",
       TableExtensions()},
      {"data/completions/tulvex-bank", R"x(--format\)\s*COMPREPLY=\(\$\(compgen -W "([^"]*)")x",
       "([a-z0-9]+)", words},
      {"data/completions/tulvex-bank", R"x(-X '!\*\.@\(([^)]*)\))x", "((?:" + bash_glob + ")+)",
       {}},
      {"data/completions/tulvex-library", R"x(local banks='([^']*)')x", "((?:" + bash_glob + ")+)",
       {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> found = ListedWords(c.file, c.pattern, c.word);
    if (c.listed.empty()) {  // bash globs: [Tt][Vv][Xx] is tvx
      for (std::string& glob : found) {
        std::string plain;
        for (size_t i = 2; i < glob.size(); i += 4) plain += glob[i];
        glob = plain;
      }
      c.listed = TableExtensions();
    }
    EXPECT_EQ(found, c.listed);
  }
}

}  // namespace
}  // namespace interchange
