#pragma once
// The lists that the tree's static files (man pages, shell completions) type out, picked out by a
// pattern, so that a test can hold them against the program's own table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace source_lists {

// The whole of the file at `path` under the source tree.
inline std::string SourceText(const std::string& path) {
  std::ifstream file(std::string(TULVEX_SOURCE_DIR) + "/" + path, std::ios::binary);
  if (!file) ADD_FAILURE() << path << " cannot be read";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The words of what the first group of `pattern` matched in the file (every match, in order),
// lower-cased, each of `word` (a pattern whose first group is the word; "or" and "and" are left
// out). Empty, with a failure, when the pattern matches nothing.
inline std::vector<std::string> ListedWords(const std::string& path, const std::string& pattern,
                                            const std::string& word = "([A-Za-z0-9]+)") {
  std::string text = SourceText(path);
  std::vector<std::string> words;
  std::regex list(pattern), item(word);
  bool found = false;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), list); m != std::sregex_iterator();
       ++m) {
    found = true;
    std::string part = (*m)[1];
    for (auto w = std::sregex_iterator(part.begin(), part.end(), item);
         w != std::sregex_iterator(); ++w) {
      std::string found_word = (*w)[1];
      std::transform(found_word.begin(), found_word.end(), found_word.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      if (found_word != "or" && found_word != "and") words.push_back(found_word);
    }
  }
  if (!found) ADD_FAILURE() << path << ": nothing matches " << pattern;
  return words;
}

}  // namespace source_lists
