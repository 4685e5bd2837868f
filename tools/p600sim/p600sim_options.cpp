#include "p600sim_options.h"

#include <cstdlib>
#include <string>

#include "interchange/bank_format.h"
#include "system/option_conventions.h"

using sys::OptionWord;
using sys::ReadOptionWord;
using sys::UsageError;

#ifndef TULVEX_VERSION
#define TULVEX_VERSION "1.0"
#endif

namespace {

constexpr const char* kProgram = "tulvex-p600sim";

// The list of bank formats comes from their table.
std::string Usage() {
  return
    "Usage: tulvex-p600sim [OPTIONS]\n"
    "A simulated Prophet 600 on a pseudo-terminal: prints the terminal's path on the first line,\n"
    "then answers dump requests and stores program writes until it is stopped (Ctrl-C).\n"
    "Start tulvex with --midi PATH to use it. Exit status: 0 when stopped, 1 when the device or\n"
    "a file cannot be used, 2 for a usage error. See tulvex-p600sim(1).\n"
    "An option's value is the next word or follows '=' (--stop-at=40); -- ends the options.\n"
    "\n"
    "  -h, --help           show this text and exit\n"
    "  -V, --version        show the version and exit\n"
    "  --serve PATH         be the instrument on an existing device (a serial port, a terminal)\n"
    "  --link PATH          also make PATH a symbolic link to the pseudo-terminal\n"
    "  --bank FILE          the programs from a bank file (by its extension, below); the\n"
    "                       rest and the default: the demo bank\n"
    "  --save-bank FILE     on exit, write the programs (program writes included) as a bank file\n"
    "  --log FILE           one line per message received, in hex (- for standard output)\n"
    "  --log-times          begin each log line with the time (monotonic clock, microseconds)\n"
    "  --instant            answer at once instead of at the MIDI rate (3125 bytes per second)\n"
    "Faults:\n"
    "  --stop-at N          no answer to requests for program N and later ones\n"
    "  --wrong-program      answer with the next program number (pp + 1)\n"
    "  --dump-length N      payload bytes per answer, 0 to 64 (default 32)\n"
    "  --bad-first-byte     answers start with 0xF1 instead of 0xF0\n"
    "  --answer-delay US    wait US microseconds before each answer\n"
    "  --flood US           send a MIDI clock byte (0xF8) every US microseconds, without end\n"
    "Real-time messages, sent on their own schedule, inside answers too:\n"
    "  --active-sensing MS  active sensing (0xFE) every MS milliseconds (an instrument sends it\n"
    "                       every 300)\n"
    "  --clock BPM          MIDI clock (0xF8, 24 per quarter note) at BPM beats per minute\n"
    "Bank files: " + interchange::FormatExtensionList() + ", in any case.\n";
}

bool ParseNumber(const std::string& text, int low, int high, int& value) {
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < low || n > high) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

int ParseSimulatorOptions(int argc, char** argv, SimulatorOptions& options, std::ostream& out,
                          std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    OptionWord word = ReadOptionWord(argv[i]);
    if (word.kind == OptionWord::kEndOfOptions) {
      if (i + 1 == argc) break;
      word = OptionWord{OptionWord::kOperand, argv[i + 1], {}};
    }
    if (word.kind == OptionWord::kOperand)  // the simulator takes no plain words
      return UsageError(err, kProgram, "unexpected argument '" + word.name + "'");
    const std::string& a = word.name;
    bool value_taken = false, value_missing = false;
    std::string given;  // the value as written, for the error message
    auto value = [&](std::string& into) {
      value_taken = true;
      if (word.value) {
        into = *word.value;
      } else if (i + 1 < argc) {
        into = argv[++i];
      }
      given = into;
      value_missing = into.empty();
      return !value_missing;
    };
    auto number = [&](int low, int high, int& into) {
      std::string text;
      return value(text) && ParseNumber(text, low, high, into);
    };
    bool ok = true;
    if (a == "--help" || a == "-h") {
      out << Usage();
      return 0;
    } else if (a == "--version" || a == "-V") {
      out << kProgram << " " TULVEX_VERSION "\n";
      return 0;
    } else if (a == "--serve") {
      ok = value(options.serve_path);
    } else if (a == "--link") {
      ok = value(options.link_path);
    } else if (a == "--bank") {
      ok = value(options.bank_file);
    } else if (a == "--save-bank") {
      ok = value(options.save_bank_file);
    } else if (a == "--log") {
      ok = value(options.log_file);
    } else if (a == "--log-times") {
      options.log_times = true;
    } else if (a == "--instant") {
      options.instant = true;
    } else if (a == "--stop-at") {
      ok = number(0, 99, options.faults.stop_from_program);
    } else if (a == "--wrong-program") {
      options.faults.program_offset = 1;
    } else if (a == "--dump-length") {
      ok = number(0, kMaxDumpLength, options.faults.dump_length);
    } else if (a == "--bad-first-byte") {
      options.faults.bad_first_byte = true;
    } else if (a == "--flood") {
      ok = number(1, 10'000'000, options.flood_us);
    } else if (a == "--active-sensing") {
      ok = number(1, 100'000, options.active_sensing_ms);
    } else if (a == "--clock") {
      ok = number(1, 1000, options.clock_bpm);
    } else if (a == "--answer-delay") {
      ok = number(0, 10'000'000, options.faults.answer_delay_us);
    } else {
      return UsageError(err, kProgram, "unknown option '" + a + "'");
    }
    if (value_missing) return UsageError(err, kProgram, "option '" + a + "' requires an argument");
    if (!ok) return UsageError(err, kProgram, "invalid value '" + given + "' for option '" + a + "'");
    if (word.value && !value_taken)
      return UsageError(err, kProgram, "option '" + a + "' doesn't allow an argument");
  }
  return -1;
}
