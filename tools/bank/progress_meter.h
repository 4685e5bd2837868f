#pragma once
// Progress of a transfer on standard error: on a terminal, one line redrawn in place with the
// program, a bar and the elapsed and remaining time, never wider than the terminal; one closing
// line otherwise.
#include <cstdint>
#include <ostream>
#include <string>

namespace bank_tool {

// The columns of the terminal on standard error (80 when it does not say), or 0 when standard
// error is no terminal.
int TerminalColumns();

class ProgressMeter {
 public:
  // `verb` as in "receiving"; `total` programs in all; `columns` of the terminal, 0 for none.
  ProgressMeter(std::ostream& err, int columns, std::string verb, int total);
  // Program `done` of the total is under way (1 for the first).
  void Update(int done);
  // Ends the bar's line, after drawing it full when the transfer `completed`; then, unless
  // `summary` is empty, the closing line ("received 100 programs into X in 3.1 s").
  void Finish(bool completed, const std::string& summary);

 private:
  void Draw(int done, int filled_programs);

  std::ostream& err_;
  int columns_;
  std::string verb_;
  int total_;
  int64_t start_;
  bool drawn_ = false;
  size_t drawn_length_ = 0;
};

}  // namespace bank_tool
