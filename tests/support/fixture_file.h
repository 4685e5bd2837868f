#pragma once
// Fixture files typed up by hand beside the tests: one entry a line, fields split by "|", texts
// between double quotes with \xHH for a byte that has no printable character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fixture {

// The lines of the file at `path` under tests/, without blank lines and "#" comment lines.
inline std::vector<std::string> Lines(const std::string& path) {
  std::ifstream file(std::string(TULVEX_SOURCE_DIR) + "/tests/" + path, std::ios::binary);
  if (!file) ADD_FAILURE() << "fixture tests/" << path << " cannot be read";
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

// The fields of a line, split at every "|" outside double quotes, blanks around each removed.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\' && quoted && i + 1 < line.size()) {
      fields.back() += line.substr(i++, 2);
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == '|' && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  for (std::string& field : fields) {
    size_t first = field.find_first_not_of(' ');
    size_t last = field.find_last_not_of(' ');
    field = first == std::string::npos ? std::string() : field.substr(first, last - first + 1);
  }
  return fields;
}

// The text between the double quotes of a field: \xHH is the byte HH, \" and \\ the character.
inline std::string QuotedText(const std::string& field) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
    ADD_FAILURE() << "not a quoted text: " << field;
    return {};
  }
  std::string text;
  for (size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
    } else if (field[i + 1] == 'x' && i + 3 < field.size()) {
      text += static_cast<char>(std::strtol(field.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      text += field[++i];
    }
  }
  return text;
}

// "row,column" as two numbers.
inline std::pair<int, int> Position(const std::string& field) {
  size_t comma = field.find(',');
  if (comma == std::string::npos) ADD_FAILURE() << "not a position: " << field;
  return {std::atoi(field.c_str()), comma == std::string::npos ? 0 : std::atoi(field.c_str() + comma + 1)};
}

}  // namespace fixture
