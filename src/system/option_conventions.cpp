#include "system/option_conventions.h"

namespace sys {

OptionWord ReadOptionWord(std::string_view word) {
  OptionWord read;
  read.name = std::string(word);
  if (word == "--") {
    read.kind = OptionWord::kEndOfOptions;
    return read;
  }
  bool negative_number = word.size() > 1 && word[0] == '-' && word[1] >= '0' && word[1] <= '9';
  if (word.size() < 2 || word[0] != '-' || negative_number) return read;
  read.kind = OptionWord::kOption;
  size_t equals = word.find('=');
  if (word[1] == '-' && equals != std::string_view::npos) {
    read.name = std::string(word.substr(0, equals));
    read.value = std::string(word.substr(equals + 1));
  }
  return read;
}

int UsageError(std::ostream& err, std::string_view program, std::string_view message) {
  err << program << ": " << message << "\n"
      << "Try '" << program << " --help' for more information.\n";
  return kUsageErrorStatus;
}

}  // namespace sys
