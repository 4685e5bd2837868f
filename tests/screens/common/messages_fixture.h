#pragma once
// The canned error messages as typed up by hand in tests/screens/common/fixtures/messages.txt,
// so that the screens' error boxes are compared with text nobody copied from the program.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/fixture_file.h"

// The typed messages by code.
inline const std::map<int, std::string>& TypedMessages() {
  static const std::map<int, std::string> messages = [] {
    std::map<int, std::string> typed;
    for (const std::string& line : fixture::Lines("screens/common/fixtures/messages.txt")) {
      std::vector<std::string> f = fixture::Fields(line);
      if (f.size() != 2) {
        ADD_FAILURE() << "message fixture: " << line;
        continue;
      }
      typed[std::atoi(f[0].c_str())] = fixture::QuotedText(f[1]);
    }
    return typed;
  }();
  return messages;
}

// The whole typed text, blanks included, of the message that reads `words` once its blanks on
// either side are taken off ("Cannot Open File!!!"); no such message fails the test.
inline std::string ExpectedMessage(const std::string& words) {
  for (const auto& [code, text] : TypedMessages()) {
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    if (first != std::string::npos && text.substr(first, last - first + 1) == words) return text;
  }
  ADD_FAILURE() << "no typed message reads \"" << words << "\"";
  return {};
}
