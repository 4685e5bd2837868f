#pragma once
// Printed pages spooled as one job per printing run through the system's lp command (CUPS),
// started without a shell with the pages on its standard input.
#include <sys/types.h>

#include "print/destinations/printer_destination.h"

// True when an executable lp is found on the PATH.
bool SpoolerOnPath();

class SpoolerPrinter : public PrinterDestination {
 public:
  SpoolerPrinter() = default;
  ~SpoolerPrinter() override;
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

  // Starts lp; -1 when it cannot be started.
  int Open(const sys::WriteLimits& limits) override;
  // -1 once lp has stopped reading (it exited early) or took nothing within the limits.
  int Write(std::span<const unsigned char> bytes) override;
  // Ends the job's input and waits for lp; -1 unless it exits with status 0 within the limits
  // (lp is stopped otherwise).
  int Close() override;

 private:
  int pipe_ = -1;
  pid_t child_ = -1;
  sys::WriteLimits limits_;
};
