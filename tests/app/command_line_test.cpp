// The command line's conventions: short and long forms, "--name=VALUE", "--" and the two-line
// usage error with status 2, while a plain word (also "-5") stays the pacing delay.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "system/option_conventions.h"

namespace {

struct Parsed {
  int status;
  CommandLine line;
  std::string out, err;
};

Parsed Parse(const std::vector<const char*>& arguments) {
  std::vector<char*> argv = {const_cast<char*>("tulvex")};
  for (const char* a : arguments) argv.push_back(const_cast<char*>(a));
  Parsed parsed;
  std::ostringstream out, err;
  parsed.status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.line, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(CommandLineConventions, OptionsValuesAndPlainWords) {
  struct Case {
    std::vector<const char*> arguments;
    int delay;
    std::string midi, printer;
    bool list_midi;
  };
  const Case cases[] = {
      {{}, 500, "", "", false},
      {{"--midi=sim"}, 500, "sim", "", false},
      {{"--midi", "hw:1,0", "--printer", "lp"}, 500, "hw:1,0", "lp", false},
      {{"--printer=./a=b.prn"}, 500, "", "./a=b.prn", false},  // only the first '=' splits
      {{"--midi", "--printer"}, 500, "--printer", "", false},   // a value is the next word, whatever it is
      {{"750", "--list-midi"}, 750, "", "", true},
      {{"--list-midi", "750", "9"}, 750, "", "", true},       // further plain words are ignored
      {{"-5"}, 500, "", "", false},                           // a negative number is a plain word
      {{"-"}, 500, "", "", false},
      {{"--", "--midi=sim"}, 500, "", "", false},  // after "--" it is the delay (not a number: 500)
      {{"--", "-7", "--help"}, 500, "", "", false},
      {{"--midi", "none", "--", "42"}, 42, "none", "", false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.arguments) name += std::string(a) + " ";
    Parsed p = Parse(c.arguments);
    EXPECT_EQ(p.status, -1) << name << p.err;
    EXPECT_EQ(p.line.pacing_delay, c.delay) << name;
    EXPECT_EQ(p.line.midi_device, c.midi) << name;
    EXPECT_EQ(p.line.printer, c.printer) << name;
    EXPECT_EQ(p.line.list_midi, c.list_midi) << name;
    EXPECT_EQ(p.out + p.err, "") << name;
  }
}

TEST(CommandLineConventions, TheAuditionChannelInBothForms) {
  EXPECT_EQ(Parse({}).line.channel, 1);
  EXPECT_EQ(Parse({"--channel=16"}).line.channel, 16);
  Parsed p = Parse({"--channel", "10", "300"});
  EXPECT_EQ(p.status, -1);
  EXPECT_EQ(p.line.channel, 10);
  EXPECT_EQ(p.line.pacing_delay, 300);
}

TEST(CommandLineConventions, HelpAndVersionInBothForms) {
  for (const char* help : {"-h", "--help"}) {
    Parsed p = Parse({"--midi", "sim", help, "--bogus"});
    EXPECT_EQ(p.status, 0) << help;
    EXPECT_EQ(p.out, UsageText()) << help;
    EXPECT_EQ(p.err, "");
  }
  for (const char* version : {"-V", "--version"}) {
    Parsed p = Parse({version});
    EXPECT_EQ(p.status, 0) << version;
    EXPECT_EQ(p.out, "tulvex " TULVEX_VERSION "\n");
  }
}

TEST(CommandLineConventions, UsageErrorsAreTwoLinesAndStatusTwo) {
  struct Case {
    std::vector<const char*> arguments;
    std::string first_line;
  };
  const Case cases[] = {
      {{"-x"}, "tulvex: unknown option '-x'"},
      {{"--x"}, "tulvex: unknown option '--x'"},
      {{"--bogus=3"}, "tulvex: unknown option '--bogus'"},
      {{"-hV"}, "tulvex: unknown option '-hV'"},
      {{"--mid", "sim"}, "tulvex: unknown option '--mid'"},
      {{"750", "--midi"}, "tulvex: option '--midi' requires an argument"},
      {{"--printer"}, "tulvex: option '--printer' requires an argument"},
      {{"--midi="}, "tulvex: option '--midi' requires an argument"},
      {{"--help=yes"}, "tulvex: option '--help' doesn't allow an argument"},
      {{"--list-midi=1"}, "tulvex: option '--list-midi' doesn't allow an argument"},
      {{"--channel", "17"}, "tulvex: --channel takes a MIDI channel from 1 to 16, not '17'"},
      {{"--channel=-3"}, "tulvex: --channel takes a MIDI channel from 1 to 16, not '-3'"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.arguments);
    EXPECT_EQ(p.status, 2) << c.first_line;
    EXPECT_EQ(p.err, c.first_line + "\nTry 'tulvex --help' for more information.\n");
    EXPECT_EQ(p.out, "");
  }
}

TEST(CommandLineConventions, OptionWords) {
  struct Case {
    const char* word;
    sys::OptionWord::Kind kind;
    std::string name;
    const char* value;  // nullptr: none
  };
  const Case cases[] = {
      {"750", sys::OptionWord::kOperand, "750", nullptr},
      {"-", sys::OptionWord::kOperand, "-", nullptr},
      {"-5", sys::OptionWord::kOperand, "-5", nullptr},
      {"--", sys::OptionWord::kEndOfOptions, "--", nullptr},
      {"-h", sys::OptionWord::kOption, "-h", nullptr},
      {"-a=b", sys::OptionWord::kOption, "-a=b", nullptr},  // short options take no "=VALUE"
      {"--midi", sys::OptionWord::kOption, "--midi", nullptr},
      {"--midi=", sys::OptionWord::kOption, "--midi", ""},
      {"--log=a=b", sys::OptionWord::kOption, "--log", "a=b"},
      {"---", sys::OptionWord::kOption, "---", nullptr},
  };
  for (const Case& c : cases) {
    sys::OptionWord word = sys::ReadOptionWord(c.word);
    EXPECT_EQ(word.kind, c.kind) << c.word;
    EXPECT_EQ(word.name, c.name) << c.word;
    EXPECT_EQ(word.value.has_value(), c.value != nullptr) << c.word;
    if (c.value != nullptr && word.value) {
      EXPECT_EQ(*word.value, c.value) << c.word;
    }
  }
}

// --help and the man page name the same environment variables and files (scripts/check-man-pages.sh
// checks the options of every page against its program's --help).
TEST(CommandLineConventions, HelpAndTheManPageNameTheSameEnvironmentAndFiles) {
  std::ifstream in(std::string(TULVEX_SOURCE_DIR) + "/man/tulvex.1");
  ASSERT_TRUE(in) << "man/tulvex.1";
  std::stringstream page;
  page << in.rdbuf();
  const std::string usage = UsageText();
  for (const char* named : {"TERM", "TULVEX_GRAPHICS", "LPDEST", "PRINTER", "TULVEX.HLP",
                            "share/tulvex", "*.TVX", "TULVEX.PRN"}) {
    EXPECT_NE(usage.find(named), std::string::npos) << named << " in --help";
    EXPECT_NE(page.str().find(named), std::string::npos) << named << " in man/tulvex.1";
  }
}

}  // namespace
