#pragma once
// Progress of a long job of the command-line programs (a transfer, an import) on standard error:
// on a terminal, one line redrawn in place with the item under way, a bar and the elapsed and
// remaining time, never wider than the terminal; then the one closing line.
#include <cstdint>
#include <ostream>
#include <string>

namespace sys {

// The columns of the terminal on standard error (80 when it does not say), or 0 when standard
// error is no terminal.
int TerminalColumns();

class ProgressMeter {
 public:
  struct Counting {
    std::string program;  // names the closing line: "tulvex-bank"
    std::string verb;     // "receiving", as in "receiving program   5 of 100"
    std::string item;     // "program"
    int total = 0;        // items in all
    // The least time between two drawings (the first and the full bar are always drawn), for
    // items that come faster than a terminal is worth redrawing.
    int64_t least_redraw_microseconds = 0;
  };
  // `columns` of the terminal, 0 for none (no bar is drawn).
  ProgressMeter(std::ostream& err, int columns, Counting counting);
  // Item `done` of the total is under way (1 for the first).
  void Update(int done);
  // Ends the bar's line, after drawing it full when the job `completed`; then, unless `summary`
  // is empty, the closing line ("tulvex-bank: received 100 programs into X in 3.1 s").
  void Finish(bool completed, const std::string& summary);

 private:
  void Draw(int done, int filled_items);

  std::ostream& err_;
  int columns_;
  Counting counting_;
  int64_t start_;
  int64_t last_drawn_ = 0;
  bool drawn_ = false;
  size_t drawn_length_ = 0;
};

}  // namespace sys
