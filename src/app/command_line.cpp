#include "app/command_line.h"

#include <string_view>

#include "interchange/bank_format.h"
#include "midi/backends/backend_table.h"
#include "midi/pacing_delay.h"
#include "system/option_conventions.h"

#ifndef TULVEX_VERSION
#define TULVEX_VERSION "1.0"
#endif

namespace {

enum class Option { kMidi, kListMidi, kChannel, kPrinter, kHelp, kVersion };

struct OptionSpec {
  std::string_view long_name;
  std::string_view short_name;  // "" when the option has none
  bool takes_value;
  Option option;
};

constexpr OptionSpec kOptions[] = {
    {"--midi", "", true, Option::kMidi},
    {"--list-midi", "", false, Option::kListMidi},
    {"--channel", "", true, Option::kChannel},
    {"--printer", "", true, Option::kPrinter},
    {"--help", "-h", false, Option::kHelp},
    {"--version", "-V", false, Option::kVersion},
};

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& entry : kOptions)
    if (name == entry.long_name || (!entry.short_name.empty() && name == entry.short_name))
      return &entry;
  return nullptr;
}

constexpr std::string_view kProgram = "tulvex";

}  // namespace

std::string UsageText() {
  return "Usage: tulvex [OPTIONS] [BANK] [DELAY]\n"
         "Full-screen editor and librarian for the Prophet 600 synthesizer.\n"
         "\n"
         "  BANK             a bank file to open at start, as Load would: a word ending in\n"
         "                   " + interchange::FormatExtensionList() + " (any case)\n"
         "  DELAY            MIDI pacing wait after each byte in microseconds, " +
         std::to_string(kLeastPacingDelay) + " to " + std::to_string(kMostPacingDelay) + "\n"
         "                   (default " + std::to_string(kDefaultPacingDelay) +
         ", also for 0, a negative number or text)\n"
         "  --midi=DEVICE    MIDI interface: " + MidiWordList() + "\n"
         "                   (default: the first raw MIDI device found, else none)\n"
         "  --list-midi      list the raw MIDI devices and exit\n"
         "  --channel=N      MIDI channel of Audition's program changes and notes,\n"
         "                   1 to 16 (default 1, the instrument's own default)\n"
         "  --printer=DEST   where charts are printed: lp, or a file or device path\n"
         "                   (default: lp when it is installed, else TULVEX.PRN)\n"
         "  -h, --help       show this text and exit\n"
         "  -V, --version    show the version and exit\n"
         "  --               end of the options: the next words are BANK or DELAY\n"
         "An option's value may also be the next word (--midi sim).\n"
         "\n"
         "Environment:\n"
         "  TERM             the terminal type (the terminal needs 80 x 25 or more)\n"
         "  TULVEX_GRAPHICS  how the envelope graph is drawn: sixel, braille, blocks\n"
         "                   or none\n"
         "  LPDEST, PRINTER  the printer that lp prints to\n"
         "\n"
         "Files:\n"
         "  TULVEX.HLP       the help texts, read at each F1 from the current directory,\n"
         "                   else from PREFIX/share/tulvex beside the installed program\n"
         "  *.TVX            bank files, saved to and loaded from the current directory\n"
         "                   and its subdirectories\n"
         "  TULVEX.PRN       charts, appended in the current directory when lp is missing\n"
         "\n"
         "Exit status: 0 after Quit, --help or --version; 1 when the bank file, the\n"
         "terminal or the MIDI device cannot be used; 2 for a usage error. See tulvex(1).\n";
}

const char* VersionText() { return "tulvex " TULVEX_VERSION "\n"; }

int ParseCommandLine(int argc, char** argv, CommandLine& line, std::ostream& out,
                     std::ostream& err) {
  const char* delay = nullptr;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    sys::OptionWord word = sys::ReadOptionWord(argv[i]);
    if (!options_ended && word.kind == sys::OptionWord::kEndOfOptions) {
      options_ended = true;
      continue;
    }
    if (options_ended || word.kind != sys::OptionWord::kOption) {
      // Further plain words are ignored.
      if (interchange::FormatOfPath(argv[i])) {
        if (line.bank_file.empty()) line.bank_file = argv[i];
      } else if (delay == nullptr) {
        delay = argv[i];
      }
      continue;
    }
    const OptionSpec* entry = FindOption(word.name);
    if (entry == nullptr) return sys::UsageError(err, kProgram, "unknown option '" + word.name + "'");
    std::string value;
    if (entry->takes_value) {
      if (word.value) {
        value = *word.value;
      } else if (i + 1 < argc) {
        value = argv[++i];
      }
      if (value.empty())
        return sys::UsageError(err, kProgram, "option '" + word.name + "' requires an argument");
    } else if (word.value) {
      return sys::UsageError(err, kProgram, "option '" + word.name + "' doesn't allow an argument");
    }
    switch (entry->option) {
      case Option::kMidi:
        line.midi_device = value;
        break;
      case Option::kListMidi:
        line.list_midi = true;
        break;
      case Option::kChannel: {
        bool digits = value.size() <= 2 && value.find_first_not_of("0123456789") == std::string::npos;
        line.channel = digits ? std::stoi(value) : 0;
        if (line.channel < 1 || line.channel > 16)
          return sys::UsageError(err, kProgram,
                            "--channel takes a MIDI channel from 1 to 16, not '" + value + "'");
        break;
      }
      case Option::kPrinter:
        line.printer = value;
        break;
      case Option::kHelp:
        out << UsageText();
        return 0;
      case Option::kVersion:
        out << VersionText();
        return 0;
    }
  }
  line.pacing_delay = ParsePacingDelay(delay);
  return -1;
}
