/*
 * Collects printed bytes in a buffer and passes them to the active destination. The print
 * functions feed Send, which calls Flush at line ends, form feeds or a full buffer; the first
 * Flush with bytes opens the destination. A PrintingRun brackets the output: its constructor
 * resets the shared state, and End flushes, closes and reports. Since that state is one static
 * object, only one run can be active at a time.
 */
#include "print/printer_output.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "print/destinations/printer_destination.h"
#include "system/text_fields.h"

namespace printer {

namespace {

// Bytes are collected a line at a time, so a page costs a few dozen writes rather than one per
// character; a line end, a form feed or a full buffer sends them on.
struct RunState {
  bool opened = false;
  // Once set it stays set for the run: later bytes are dropped and each print call returns -1.
  bool failed = false;
  bool (*called_off)() = nullptr;
  std::array<unsigned char, 256> pending{};
  size_t pending_count = 0;
};

RunState& Run() {
  static RunState state;
  return state;
}

int stall_limit_ms = kPrinterStallMilliseconds;

int Flush() {
  RunState& run = Run();
  if (run.failed) return -1;
  if (run.pending_count == 0) return 0;
  // Asked before the destination is opened, so a run called off early never opens it.
  if (run.called_off != nullptr && run.called_off()) {
    run.failed = true;
    run.pending_count = 0;
    return -1;
  }
  PrinterDestination* destination = ActivePrinterDestination();
  if (!run.opened) {
    // Set before Open is tried, because the destination must get its Close even after a failed
    // Open; End goes by this flag.
    run.opened = true;
    sys::WriteLimits limits;
    // 250 ms becomes 250000 microseconds; any negative limit becomes -1, which
    // SpoolerPrinter::Close takes as no time limit.
    limits.stall_microseconds = stall_limit_ms < 0 ? -1 : int64_t{stall_limit_ms} * 1000;
    limits.cancelled = run.called_off;
    if (destination == nullptr || destination->Open(limits) != 0) run.failed = true;
  }
  if (!run.failed &&
      destination->Write(std::span(run.pending.data(), run.pending_count)) != 0)
    run.failed = true;
  run.pending_count = 0;
  return run.failed ? -1 : 0;
}

int Send(unsigned char byte) {
  RunState& run = Run();
  if (run.failed) return -1;
  run.pending[run.pending_count++] = byte;
  if (byte == '\n' || byte == '\f' || run.pending_count == run.pending.size()) return Flush();
  return 0;
}

}  // namespace

int PrintCharacter(char character) {
  // Each line feed goes out as carriage return and line feed.
  if (character == '\n' && Send('\r') != 0) return -1;
  return Send(static_cast<unsigned char>(character));
}

int PrintString(const char* text) {
  for (const char* p = text; *p != '\0'; ++p)
    if (PrintCharacter(*p) != 0) return -1;
  return Run().failed ? -1 : 0;
}

// Sends the cells raw through Send, so a line feed among them gets no carriage return; a negative
// count prints nothing.
int PrintCount(const char* text, int count) {
  std::string cells(static_cast<size_t>(count > 0 ? count : 0), ' ');
  sys::PadWithBlanks(cells.data(), text, count);
  for (char ch : cells)
    if (Send(static_cast<unsigned char>(ch)) != 0) return -1;
  return Run().failed ? -1 : 0;
}

int PrintFormatted(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = sys::FormattedText(format, arguments);
  va_end(arguments);
  return PrintString(text.c_str());
}

void SetPrinterStallLimit(int milliseconds) { stall_limit_ms = milliseconds; }

PrintingRun::PrintingRun(bool (*called_off)()) {
  Run() = RunState{};
  Run().called_off = called_off;
}

PrintingRun::~PrintingRun() { End(); }

// End resets the shared state, so after it only result_ still tells of a failure.
bool PrintingRun::ok() const { return !Run().failed && result_ == 0; }

int PrintingRun::End() {
  // Makes a second call harmless: the destructor calls End again after an explicit one.
  if (ended_) return result_;
  ended_ = true;
  RunState& run = Run();
  Flush();
  // A run that printed nothing never opened the destination, so there is nothing to close and the
  // result is 0.
  if (run.opened) {
    PrinterDestination* destination = ActivePrinterDestination();
    if (destination != nullptr && destination->Close() != 0) run.failed = true;
  }
  result_ = run.failed ? -1 : 0;
  Run() = RunState{};
  return result_;
}

}  // namespace printer
