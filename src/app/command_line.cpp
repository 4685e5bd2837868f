#include "app/command_line.h"

#include <cstring>

#include "ui/kit.h"

int ParsePacingDelay(const char* argument) {
  if (argument == nullptr) return 500;
  int value = ui::NumberFromField(argument);
  if (value < 1) return 500;
  return value > 32767 ? 32767 : value;
}

const char* UsageText() {
  return "Usage: tulvex [OPTIONS] [DELAY]\n"
         "Editor and librarian for the Prophet 600 synthesizer.\n"
         "\n"
         "  DELAY              MIDI pacing wait after each byte, in microseconds (default 500)\n"
         "  --midi DEVICE      MIDI interface: a device path, hw:C,D, sim or none\n"
         "                     (default: the first raw MIDI device found, else none)\n"
         "  --list-midi        list the raw MIDI devices and exit\n"
         "  --channel N        MIDI channel of Audition's program changes and notes,\n"
         "                     1 to 16 (default 1, the instrument's own default)\n"
         "  --printer DEST     where charts are printed: lp or a file path\n"
         "                     (default: lp when it is installed, else TULVEX.PRN)\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n";
}

int ParseCommandLine(int argc, char** argv, CommandLine& line, std::ostream& out,
                     std::ostream& err) {
  const char* delay = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    auto value_of = [&](const char* name, std::string& into) {
      std::string prefix = std::string(name) + "=";
      if (argument.rfind(prefix, 0) == 0) {
        into = argument.substr(prefix.size());
        return true;
      }
      if (argument == name && i + 1 < argc) {
        into = argv[++i];
        return true;
      }
      return false;
    };
    if (argument == "--help") {
      out << UsageText();
      return 0;
    }
    if (argument == "--version") {
      out << "tulvex 1.0\n";
      return 0;
    }
    if (argument == "--list-midi") {
      line.list_midi = true;
      continue;
    }
    if (argument.rfind("--midi", 0) == 0 && value_of("--midi", line.midi_device)) continue;
    if (argument.rfind("--printer", 0) == 0 && value_of("--printer", line.printer)) continue;
    std::string channel;
    if (argument.rfind("--channel", 0) == 0 && value_of("--channel", channel)) {
      bool digits = !channel.empty() && channel.size() <= 2 &&
                    channel.find_first_not_of("0123456789") == std::string::npos;
      line.channel = digits ? std::stoi(channel) : 0;
      if (line.channel < 1 || line.channel > 16) {
        err << "tulvex: --channel takes a MIDI channel from 1 to 16, not '" << channel << "'\n"
            << UsageText();
        return 2;
      }
      continue;
    }
    if (argument.size() > 1 && argument[0] == '-' && !(argument[1] >= '0' && argument[1] <= '9')) {
      err << "tulvex: unknown or incomplete option '" << argument << "'\n" << UsageText();
      return 2;
    }
    if (delay == nullptr) delay = argv[i];  // further plain arguments are ignored
  }
  line.pacing_delay = ParsePacingDelay(delay);
  return -1;
}
