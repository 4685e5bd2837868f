#include "interchange/parameter_keys.h"

#include <cctype>
#include <vector>

namespace interchange {

namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

// Lower-case letters and digits; every other run of characters becomes one underscore.
std::string KeyPart(const std::string& text) {
  std::string part;
  bool gap = false;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c)) {
      if (gap && !part.empty()) part += '_';
      part += static_cast<char>(std::tolower(c));
      gap = false;
    } else {
      gap = true;
    }
  }
  return part;
}

std::array<std::string, kParameterCount> MakeKeys() {
  std::array<std::string, kParameterCount> keys;
  for (int k = 0; k < kParameterCount; ++k) {
    std::string group = KeyPart(ParameterTable[k].group);
    std::string label = KeyPart(ParameterLabel(k));
    keys[k] = group.empty() ? label : group + "." + label;
  }
  return keys;
}

}  // namespace

const std::array<std::string, kParameterCount>& ParameterKeys() {
  static const auto keys = MakeKeys();
  return keys;
}

int ParameterIndexOfKey(std::string_view key) {
  const auto& keys = ParameterKeys();
  for (int k = 0; k < kParameterCount; ++k)
    if (keys[k] == key) return k;
  return -1;
}

int ParameterIndexOfShortKey(std::string_view typed, std::string& error) {
  std::string key(typed);
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (int index = ParameterIndexOfKey(key); index >= 0) return index;
  const auto& keys = ParameterKeys();
  std::vector<int> found;
  for (int k = 0; k < kParameterCount; ++k) {
    size_t dot = keys[k].find('.');
    if (dot != std::string::npos && std::string_view(keys[k]).substr(dot + 1) == key) found.push_back(k);
  }
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    error = "\"" + std::string(typed) + "\" is no parameter key (such as vcf_envelope.attack or cutoff)";
  } else {
    error = "\"" + std::string(typed) + "\" is ambiguous: ";
    for (size_t i = 0; i < found.size(); ++i) error += (i ? " or " : "") + keys[found[i]];
  }
  return -1;
}

std::string ParameterLabel(int index) {
  std::string label = ParameterTable[index].form_label;
  size_t range = label.rfind(' ');  // the range is the label's last word
  return Trimmed(range == std::string::npos ? label : label.substr(0, range));
}

std::string ParameterRange(int index) {
  return "0-" + std::to_string(ParameterTable[index].maximum);
}

}  // namespace interchange
