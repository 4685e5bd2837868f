/*
 * Stands in for a printer: each successful open starts a new captured run, and configured faults
 * make calls return -1.
 */
#include "support/captured_printer.h"

int CapturedPrinter::Open(const sys::WriteLimits&) {
  ++opens_;
  if (faults_.open) return -1;
  runs_.emplace_back();
  open_ = true;
  return 0;
}

int CapturedPrinter::Write(std::span<const unsigned char> bytes) {
  if (!open_) return -1;
  for (unsigned char byte : bytes) {
    // taken_ counts across runs: with a limit of 3, a five-byte first write keeps three bytes,
    // then fails.
    if (faults_.write_after >= 0 && taken_ >= faults_.write_after) return -1;
    runs_.back().push_back(static_cast<char>(byte));
    ++taken_;
    if (byte == '\f' && on_form_feed_) on_form_feed_();
  }
  return 0;
}

int CapturedPrinter::Close() {
  ++closes_;
  open_ = false;
  return faults_.close ? -1 : 0;
}

std::string CapturedPrinter::bytes() const {
  std::string all;
  for (const std::string& run : runs_) all += run;
  return all;
}
