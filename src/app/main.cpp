// tulvex: editor and librarian for the Prophet 600.
#include <iostream>

#include "app/bank_at_start.h"
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "midi/backends/open_backend.h"
#include "midi/midi_interface.h"
#include "print/destinations/printer_destination.h"
#include "screens/common/help_location.h"
#include "system/standard_output.h"
#include "ui/terminal/curses_terminal.h"

namespace {

void SayTheTerminalHasGone() { std::cerr << "tulvex: the terminal has gone away\n"; }

// Esc or Ctrl-C while the terminal is too small: the interface out of UART mode, as at Quit.
void LeaveTooSmall() {
  StopMidiInterface();
  std::cerr << "tulvex: left: the terminal is smaller than 80 x 25\n";
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  int status = ParseCommandLine(argc, argv, line, std::cout, std::cerr);
  // What goes to standard output (--help, --version, --list-midi) is checked as written.
  if (status >= 0) return sys::FinishStandardOutput("tulvex", status, std::cerr);
  if (line.list_midi) {
    ListMidiDevices(std::cout);
    return sys::FinishStandardOutput("tulvex", 0, std::cerr);
  }
  if (!line.bank_file.empty() && !OpenBankAtStart(line.bank_file, std::cerr)) return 1;
  if (std::string failure = ConnectMidiInterface(line.midi_device); !failure.empty()) {
    std::cerr << "tulvex: " << failure << "\n";
    return 1;
  }
  ConfigurePrinter(line.printer);
  FindHelpBesideTheProgram();

  std::string error;
  auto terminal = ui::CursesTerminal::Open(error);
  if (!terminal) {
    std::cerr << "tulvex: " << error << "\n";
    return 1;
  }
  ui::CursesTerminal::SetGoneHandler(SayTheTerminalHasGone);
  ui::CursesTerminal::SetLeaveHandler(LeaveTooSmall);
  StartUp(*terminal, line.pacing_delay, line.channel);
  for (;;) MainMenu();
}
