#include "progress_meter.h"

#include <cstdio>

#include "system/clock.h"

namespace bank_tool {

namespace {

constexpr int kBarWidth = 30;

std::string MinutesAndSeconds(int64_t microseconds) {
  int64_t seconds = (microseconds + 500'000) / 1'000'000;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                static_cast<int>(seconds % 60));
  return text;
}

}  // namespace

ProgressMeter::ProgressMeter(std::ostream& err, bool terminal, std::string verb, int total)
    : err_(err),
      terminal_(terminal),
      verb_(std::move(verb)),
      total_(total),
      start_(sys::CurrentClock().NowMicroseconds()) {}

void ProgressMeter::Update(int done) {
  if (!terminal_) return;
  int64_t elapsed = sys::CurrentClock().NowMicroseconds() - start_;
  int64_t remaining = done > 1 ? elapsed * (total_ - done + 1) / (done - 1) : 0;
  int filled = total_ > 0 ? kBarWidth * (done - 1) / total_ : 0;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  char line[160];
  std::snprintf(line, sizeof line, "\r%s program %3d of %d [%s] %s elapsed, %s left ",
                verb_.c_str(), done, total_, bar.c_str(), MinutesAndSeconds(elapsed).c_str(),
                done > 1 ? MinutesAndSeconds(remaining).c_str() : "-:--");
  err_ << line << std::flush;
  drawn_ = true;
}

void ProgressMeter::Finish(const std::string& summary) {
  if (drawn_) err_ << "\n";
  if (summary.empty()) return;
  double seconds = (sys::CurrentClock().NowMicroseconds() - start_) / 1e6;
  char time[32];
  std::snprintf(time, sizeof time, " in %.1f s", seconds);
  err_ << "tulvex-bank: " << summary << time << "\n";
}

}  // namespace bank_tool
