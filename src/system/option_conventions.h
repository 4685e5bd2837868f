#pragma once
// The command-line conventions Tulvex's programs share, as GNU programs have them: "--name=VALUE"
// or "--name VALUE", "--" ends the options, and a usage error is two lines and status 2.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace sys {

struct OptionWord {
  enum Kind {
    kOperand,       // a plain word: no leading '-', "-" alone, or a negative number such as "-5"
    kOption,        // "--name", "--name=VALUE" or "-x"
    kEndOfOptions,  // "--": every word after it is an operand
  };
  Kind kind = kOperand;
  std::string name;                  // the option without its "=VALUE"; the word for an operand
  std::optional<std::string> value;  // the text after the first '=' of a long option
};

OptionWord ReadOptionWord(std::string_view word);

// Writes "PROGRAM: MESSAGE" and "Try 'PROGRAM --help' for more information." to `err` and returns
// the status of a usage error, 2.
int UsageError(std::ostream& err, std::string_view program, std::string_view message);

constexpr int kUsageErrorStatus = 2;

}  // namespace sys
