#pragma once
// Progress of a transfer on standard error: a bar with the program, the elapsed and the
// remaining time on a terminal, one closing line otherwise.
#include <cstdint>
#include <ostream>
#include <string>

namespace bank_tool {

class ProgressMeter {
 public:
  // `verb` as in "receiving"; `total` programs in all.
  ProgressMeter(std::ostream& err, bool terminal, std::string verb, int total);
  // Program `done` of the total is under way (1 for the first).
  void Update(int done);
  // Ends the bar's line; off a terminal, the one line ("received 100 programs in 3.1 s").
  void Finish(const std::string& summary);

 private:
  std::ostream& err_;
  bool terminal_;
  std::string verb_;
  int total_;
  int64_t start_;
  bool drawn_ = false;
};

}  // namespace bank_tool
