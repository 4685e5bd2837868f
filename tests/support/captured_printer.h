#pragma once
// The test double of the printer destination: keeps the bytes of every run and can be told to
// fail at opening, after a number of bytes, or at closing.
#include <functional>
#include <string>
#include <vector>

#include "print/destinations/printer_destination.h"

struct CapturedPrinterFaults {
  bool open = false;
  long write_after = -1;  // bytes taken before writes fail; -1 never fails
  bool close = false;
};

class CapturedPrinter : public PrinterDestination {
 public:
  using Faults = CapturedPrinterFaults;

  CapturedPrinter() = default;
  explicit CapturedPrinter(Faults faults) : faults_(faults) {}

  int Open(const sys::WriteLimits& limits) override;
  int Write(std::span<const unsigned char> bytes) override;
  int Close() override;

  // The bytes of each run that was opened, in order.
  const std::vector<std::string>& runs() const { return runs_; }
  // Everything taken, all runs together.
  std::string bytes() const;
  int opens() const { return opens_; }
  int closes() const { return closes_; }
  // Runs after each form feed the destination takes (tests look at the screen there).
  void OnFormFeed(std::function<void()> hook) { on_form_feed_ = std::move(hook); }

 private:
  Faults faults_;
  std::vector<std::string> runs_;
  long taken_ = 0;
  int opens_ = 0;
  int closes_ = 0;
  bool open_ = false;
  std::function<void()> on_form_feed_;
};
