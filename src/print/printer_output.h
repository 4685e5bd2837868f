#pragma once
// The printer operations: characters, strings and formatted text sent to the printer destination.
// Every operation gives 0, or -1 once the run has failed (the destination could not be opened or
// refused bytes); after a failure nothing more is sent until the next run.

namespace printer {

// Sends the character; a line feed goes out as carriage return, line feed.
int PrintCharacter(char character);
// Sends the characters of a NUL-terminated text, each as by PrintCharacter.
int PrintString(const char* text);
// Sends exactly `count` characters: the text up to its first NUL, then blanks. The characters go
// out as they are, so the count holds whatever the text contains.
int PrintCount(const char* text, int count);
// Formats into at most 255 characters (the rest is cut off), then sends them as by PrintString.
int PrintFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A destination that takes no byte for this long fails the run: an offline printer, a spooler
// that stalls, a pipe that nobody reads.
inline constexpr int kPrinterStallMilliseconds = 10'000;
// The stall limit in force (tests shorten it); below 0, no limit.
void SetPrinterStallLimit(int milliseconds);

// One printing run: the pages of one visit of a printing screen. The destination is opened when
// the first byte is ready, so a run that prints nothing leaves the destination alone. When
// `called_off` is given, it is asked before each line goes out and while the destination keeps
// the run waiting; true ends the run as failed (the screens pass Esc pressed).
class PrintingRun {
 public:
  explicit PrintingRun(bool (*called_off)() = nullptr);
  ~PrintingRun();
  PrintingRun(const PrintingRun&) = delete;
  PrintingRun& operator=(const PrintingRun&) = delete;

  // True while every byte so far has reached the destination.
  bool ok() const;
  // Sends what is still held back and closes the destination; 0 when the whole run was
  // delivered, -1 when it was not. Later calls give the same answer.
  int End();

 private:
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace printer
