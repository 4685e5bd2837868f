#pragma once
// The command line: tulvex [OPTIONS] [BANK] [DELAY].
#include <ostream>
#include <string>

struct CommandLine {
  int pacing_delay = 500;
  std::string bank_file;    // "" when no bank file was named
  std::string midi_device;  // "" when --midi was not given
  std::string printer;      // "" when --printer was not given
  bool list_midi = false;
  int channel = 1;          // MIDI channel of Audition's program changes and notes, 1 to 16
};

// Fills `line`; returns -1 to go on, or the exit status when the program is to stop at once
// (--help and --version print to `out` and give 0; an unknown option or a missing value writes
// two lines to `err` and gives 2). A plain word ending in a bank file's extension (any case) is
// the bank file to open at start; the first other plain word is the pacing delay. Further ones
// of either kind are ignored; after "--" every word is a plain word.
int ParseCommandLine(int argc, char** argv, CommandLine& line, std::ostream& out, std::ostream& err);

std::string UsageText();
// "tulvex 1.0": the program's name and the version it was built as.
const char* VersionText();
