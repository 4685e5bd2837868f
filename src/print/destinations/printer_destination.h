#pragma once
// Where printed pages go. A printing run (one visit of the Charts or Print screen) opens the
// destination when its first byte is ready and closes it when the run ends, so one run is one
// spooler job and a run that prints nothing touches no destination at all.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "system/write_all.h"

class PrinterDestination {
 public:
  virtual ~PrinterDestination() = default;
  // 0 when the destination is ready for the run's bytes, -1 when it cannot be opened. Every
  // write of the run, and the end of the run, waits for the destination within `limits`: one
  // that takes nothing for the stall limit, or whose run is called off, fails the run.
  virtual int Open(const sys::WriteLimits& limits) = 0;
  // 0 when every byte was taken, -1 when the destination refused them or the limits ran out.
  virtual int Write(std::span<const unsigned char> bytes) = 0;
  // Ends the run: 0 when everything written reached the destination (the file closed cleanly,
  // the spooler took the job), -1 otherwise. Called once after every Open, even a failed one.
  virtual int Close() = 0;
};

// Chooses the destination from --printer: "lp" spools each run through the system's lp command,
// any other text is a file or device path the pages are appended to, and "" takes lp when it is
// on the PATH, else the file TULVEX.PRN in the current directory.
void ConfigurePrinter(const std::string& destination);

// Puts a destination in place directly (tests use a captured printer); nullptr prints nowhere,
// and every run then fails as if the printer could not be opened.
void SetPrinterDestination(std::unique_ptr<PrinterDestination> destination);
PrinterDestination* ActivePrinterDestination();
