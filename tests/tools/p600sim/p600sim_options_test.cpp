// tulvex-p600sim's command line: every option into its own setting, values as the next word or
// after '=', and the usage errors.
#include "tools/p600sim/p600sim_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
  int status = 0;
  SimulatorOptions options;
  std::string out, err;
};

Parsed Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "tulvex-p600sim");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Parsed parsed;
  std::ostringstream out, err;
  parsed.status = ParseSimulatorOptions(static_cast<int>(words.size()), argv.data(),
                                        parsed.options, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(SimulatorOptions, NoWordsAreTheDefaults) {
  Parsed parsed = Parse({});
  EXPECT_EQ(parsed.status, -1);
  const SimulatorOptions& o = parsed.options;
  EXPECT_EQ(o.serve_path, "");
  EXPECT_EQ(o.bank_file, "");  // the demo bank
  EXPECT_EQ(o.log_file, "");
  EXPECT_FALSE(o.log_times);
  EXPECT_FALSE(o.instant);
  EXPECT_EQ(o.flood_us, 0);
  EXPECT_EQ(o.faults.stop_from_program, -1);
  EXPECT_EQ(o.faults.program_offset, 0);
  EXPECT_EQ(o.faults.dump_length, 32);
  EXPECT_FALSE(o.faults.bad_first_byte);
  EXPECT_EQ(parsed.out + parsed.err, "");
}

TEST(SimulatorOptions, EachOptionSetsItsOwnSetting) {
  struct Case {
    std::vector<std::string> words;
    std::function<bool(const SimulatorOptions&)> holds;
  };
  const std::vector<Case> cases = {
      {{"--serve", "/dev/ttyUSB0"}, [](auto& o) { return o.serve_path == "/dev/ttyUSB0"; }},
      {{"--link=/tmp/p600"}, [](auto& o) { return o.link_path == "/tmp/p600"; }},
      {{"--bank", "demo.TVX"}, [](auto& o) { return o.bank_file == "demo.TVX"; }},
      {{"--save-bank=out.TVX"}, [](auto& o) { return o.save_bank_file == "out.TVX"; }},
      {{"--log", "-"}, [](auto& o) { return o.log_file == "-"; }},  // "-" is a value here
      {{"--log-times"}, [](auto& o) { return o.log_times; }},
      {{"--instant"}, [](auto& o) { return o.instant; }},
      {{"--stop-at", "0"}, [](auto& o) { return o.faults.stop_from_program == 0; }},
      {{"--stop-at=99"}, [](auto& o) { return o.faults.stop_from_program == 99; }},
      {{"--wrong-program"}, [](auto& o) { return o.faults.program_offset == 1; }},
      {{"--dump-length", "0"}, [](auto& o) { return o.faults.dump_length == 0; }},
      {{"--dump-length=64"}, [](auto& o) { return o.faults.dump_length == 64; }},
      {{"--bad-first-byte"}, [](auto& o) { return o.faults.bad_first_byte; }},
      {{"--answer-delay", "0"}, [](auto& o) { return o.faults.answer_delay_us == 0; }},
      {{"--answer-delay=250000"}, [](auto& o) { return o.faults.answer_delay_us == 250000; }},
      {{"--flood", "320"}, [](auto& o) { return o.flood_us == 320; }},
      {{"--active-sensing", "300"}, [](auto& o) { return o.active_sensing_ms == 300; }},
      {{"--clock=120"}, [](auto& o) { return o.clock_bpm == 120; }},
      {{"--instant", "--"}, [](auto& o) { return o.instant; }},  // "--" at the end ends nothing
      // Several at once, a later one overriding an earlier one.
      {{"--instant", "--stop-at", "40", "--bank", "a.TVX", "--stop-at=41"},
       [](auto& o) { return o.instant && o.faults.stop_from_program == 41 && o.bank_file == "a.TVX"; }},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& word : c.words) what += word + " ";
    SCOPED_TRACE(what);
    Parsed parsed = Parse(c.words);
    EXPECT_EQ(parsed.status, -1) << parsed.err;
    EXPECT_TRUE(c.holds(parsed.options));
    EXPECT_EQ(parsed.out + parsed.err, "");
  }
}

TEST(SimulatorOptions, HelpAndVersionEndAtOnceWithStatusZero) {
  for (const char* word : {"--help", "-h"}) {
    Parsed parsed = Parse({word, "--bogus"});  // what follows is not read
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.out.rfind("Usage: tulvex-p600sim [OPTIONS]\n", 0), 0u) << parsed.out;
    EXPECT_EQ(parsed.err, "");
  }
  for (const char* word : {"--version", "-V"}) {
    Parsed parsed = Parse({word});
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.out, "tulvex-p600sim 1.0\n");
  }
}

TEST(SimulatorOptions, UsageErrorsNameTheWordAndPointToHelp) {
  struct Case {
    std::vector<std::string> words;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"demo.TVX"}, "unexpected argument 'demo.TVX'"},
      {{"--", "--instant"}, "unexpected argument '--instant'"},
      {{"--bank"}, "option '--bank' requires an argument"},
      {{"--serve="}, "option '--serve' requires an argument"},
      {{"--stop-at"}, "option '--stop-at' requires an argument"},
      {{"--stop-at=100"}, "invalid value '100' for option '--stop-at'"},
      {{"--stop-at", "-1"}, "invalid value '-1' for option '--stop-at'"},
      {{"--dump-length", "65"}, "invalid value '65' for option '--dump-length'"},
      {{"--dump-length", "x"}, "invalid value 'x' for option '--dump-length'"},
      {{"--dump-length", "3x"}, "invalid value '3x' for option '--dump-length'"},
      {{"--flood", "0"}, "invalid value '0' for option '--flood'"},
      {{"--clock", "1001"}, "invalid value '1001' for option '--clock'"},
      {{"--active-sensing=0"}, "invalid value '0' for option '--active-sensing'"},
      {{"--answer-delay", "-5"}, "invalid value '-5' for option '--answer-delay'"},
      {{"--instant=yes"}, "option '--instant' doesn't allow an argument"},
      {{"--wrong-program=1"}, "option '--wrong-program' doesn't allow an argument"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& word : c.words) what += word + " ";
    SCOPED_TRACE(what);
    Parsed parsed = Parse(c.words);
    EXPECT_EQ(parsed.status, 2);
    EXPECT_EQ(parsed.out, "");
    EXPECT_EQ(parsed.err, "tulvex-p600sim: " + c.first_line +
                              "\nTry 'tulvex-p600sim --help' for more information.\n");
  }
}

}  // namespace
