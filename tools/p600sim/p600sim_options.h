#pragma once
// The command line of tulvex-p600sim.
#include <ostream>
#include <string>

#include "midi/backends/simulated_prophet.h"

struct SimulatorOptions {
  std::string serve_path;  // serve this device instead of a new pseudo-terminal
  std::string link_path;   // a symbolic link to the new pseudo-terminal
  std::string bank_file;   // "" for the demo bank
  std::string save_bank_file;
  std::string log_file;    // "" for no log, "-" for standard output
  bool log_times = false;
  bool instant = false;
  int flood_us = 0;        // > 0: a MIDI clock byte (0xF8) every so many microseconds, for ever
  int active_sensing_ms = 0;  // > 0: active sensing (0xFE) every so many milliseconds
  int clock_bpm = 0;          // > 0: a MIDI clock (0xF8, 24 per quarter note) at this tempo
  SimulatedFaults faults;
};

// -1 to go on, else the exit status (after --help, or an error written to `err`).
int ParseSimulatorOptions(int argc, char** argv, SimulatorOptions& options, std::ostream& out,
                          std::ostream& err);
