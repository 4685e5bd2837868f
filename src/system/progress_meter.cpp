#include "system/progress_meter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "system/clock.h"

namespace sys {

namespace {

constexpr int kWidestBar = 30;
constexpr int kNarrowestBar = 5;
constexpr int kColumnsUntold = 80;

std::string MinutesAndSeconds(int64_t microseconds) {
  int64_t seconds = (microseconds + 500'000) / 1'000'000;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                static_cast<int>(seconds % 60));
  return text;
}

}  // namespace

int TerminalColumns() {
  if (!isatty(STDERR_FILENO)) return 0;
  struct winsize size {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kColumnsUntold;
}

ProgressMeter::ProgressMeter(std::ostream& err, int columns, Counting counting)
    : err_(err),
      columns_(columns),
      counting_(std::move(counting)),
      start_(CurrentClock().NowMicroseconds()) {}

void ProgressMeter::Update(int done) {
  if (columns_ <= 0) return;
  int64_t now = CurrentClock().NowMicroseconds();
  if (drawn_ && now - last_drawn_ < counting_.least_redraw_microseconds) return;
  Draw(done, done - 1);
}

void ProgressMeter::Draw(int done, int filled_items) {
  int total = counting_.total;
  last_drawn_ = CurrentClock().NowMicroseconds();
  int64_t elapsed = last_drawn_ - start_;
  int64_t remaining =
      filled_items > 0 ? elapsed * (total - filled_items) / filled_items : 0;
  char count[64], times[64];
  std::snprintf(count, sizeof count, "%s %s %3d of %d", counting_.verb.c_str(),
                counting_.item.c_str(), done, total);
  std::snprintf(times, sizeof times, " %s elapsed, %s left", MinutesAndSeconds(elapsed).c_str(),
                filled_items > 0 ? MinutesAndSeconds(remaining).c_str() : "-:--");
  // The last column is left free: a terminal that wraps there would break the line in two.
  // What does not fit goes, the times first, then the words of the count.
  int room = columns_ - 1;
  std::string line = count;
  if (static_cast<int>(line.size()) > room) {
    std::snprintf(count, sizeof count, "%3d/%d", done, total);
    line = count;
  }
  int times_length = static_cast<int>(std::strlen(times));
  int left = room - static_cast<int>(line.size());
  bool show_times = left - 3 - times_length >= kNarrowestBar || left < 3 + kNarrowestBar;
  show_times = show_times && left >= times_length;
  int bar = std::min(kWidestBar, left - 3 - (show_times ? times_length : 0));
  if (bar >= kNarrowestBar) {
    int filled = total > 0 ? bar * filled_items / total : 0;
    line += " [" + std::string(static_cast<size_t>(filled), '#') +
            std::string(static_cast<size_t>(bar - filled), '.') + "]";
  }
  if (show_times) line += times;
  if (static_cast<int>(line.size()) > room) line.resize(static_cast<size_t>(std::max(room, 0)));
  size_t length = line.size();
  if (length < drawn_length_) line.append(drawn_length_ - length, ' ');  // what the last one left
  err_ << "\r" << line << std::flush;
  drawn_ = true;
  drawn_length_ = length;
}

void ProgressMeter::Finish(bool completed, const std::string& summary) {
  if (drawn_ && completed) Draw(counting_.total, counting_.total);
  if (drawn_) err_ << "\n";
  if (summary.empty()) return;
  double seconds = (CurrentClock().NowMicroseconds() - start_) / 1e6;
  char time[32];
  std::snprintf(time, sizeof time, " in %.1f s", seconds);
  err_ << counting_.program << ": " << summary << time << "\n";
}

}  // namespace sys
