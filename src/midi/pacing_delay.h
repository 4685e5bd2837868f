#pragma once
// The pacing wait after each byte sent to the interface, in microseconds, as the command line
// gives it: one range and one default for every program.
#include <string>

constexpr int kDefaultPacingDelay = 500;
constexpr int kLeastPacingDelay = 1;
constexpr int kMostPacingDelay = 32767;

// tulvex's DELAY word, which is never an error: 1 or more is used (held at kMostPacingDelay);
// no argument, 0, a negative number or text give the default.
int ParsePacingDelay(const char* argument);

// A --delay value: decimal digits only, within the range. "" with `delay` set, else the reason
// in one line (without the value, which may hold anything).
std::string ReadPacingDelayOption(const std::string& text, int& delay);

// The --delay option's help: "pacing wait after each byte, 1 to 32767 microseconds (default 500)".
std::string PacingDelayHelp();
