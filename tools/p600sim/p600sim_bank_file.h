#pragma once
// The simulator's bank files: its programs from a bank file at start (--bank) and into one when
// it is stopped (--save-bank), in any format the formats room reads and writes, by extension.
#include <string>

#include "interchange/read_report.h"
#include "midi/backends/simulated_prophet.h"

// Reads `path` into the instrument's programs: those the file holds replace what the instrument
// holds (the demo bank, at start); names are not kept. The report's error, when the file cannot
// be read or holds no program, is one line without the file name; its warnings are the reader's.
interchange::ReadReport LoadBankFile(SimulatedProphet& prophet, const std::string& path);
// Writes the instrument's programs to `path`, named "Program" and the number, through the safe
// replacement: "" when written, else the reason in one line (an old file stays as it was).
std::string SaveBankFile(const SimulatedProphet& prophet, const std::string& path);
// Why `path` cannot take the bank at the end, checked at start so that a session's program
// writes are not lost to a name that was never writable: "" when it can.
std::string SaveBankFileProblem(const std::string& path);
