#include "library/child_names.h"

#include <cctype>

#include "bank/patch_bank.h"

namespace library {

namespace {

// Letters and digits, one blank between words, none at the ends.
std::string Cleaned(const std::string& name) {
  std::string cleaned;
  bool gap = false;
  for (char ch : name) {
    if (NameTakes(ch) && ch != ' ') {
      if (gap && !cleaned.empty()) cleaned += ' ';
      cleaned += ch;
      gap = false;
    } else {
      gap = true;
    }
  }
  return cleaned;
}

void CutEnd(std::string& text) {
  text.pop_back();
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

std::string ChildName(const std::vector<std::string>& parent_names, int number,
                      const std::string& fallback) {
  std::vector<std::string> parts;
  for (size_t i = 0; i < parent_names.size() && parts.size() < 2; ++i) {
    std::string part = Cleaned(parent_names[i]);
    if (part.empty()) part = "Sound";
    parts.push_back(part);
  }
  if (parts.empty()) parts.push_back(Cleaned(fallback));
  const std::string suffix = number > 0 ? " " + std::to_string(number) : "";
  std::string separator = " x ";
  auto length = [&] {
    size_t total = suffix.size();
    for (const std::string& part : parts) total += part.size();
    return total + (parts.size() == 2 ? separator.size() : 0);
  };
  const size_t room = static_cast<size_t>(kNameLength);
  while (length() > room) {
    // The longer name gives way first (the first of two alike), each keeping 2 characters.
    std::string& longer = parts.size() == 2 && parts[1].size() > parts[0].size() ? parts[1] : parts[0];
    if (longer.size() > 2) {
      CutEnd(longer);
    } else if (separator.size() > 1) {
      separator = "x";
    } else {
      break;
    }
  }
  std::string name = parts[0];
  if (parts.size() == 2) name += separator + parts[1];
  name += suffix;
  if (name.size() > room) name.resize(room);
  return name;
}

}  // namespace library
