// tulvex-p600sim: a simulated Prophet 600 behind a pseudo-terminal, for trying Tulvex end to end
// through its real device layer.
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <vector>

#include "midi/backends/sim_backend.h"
#include "midi/backends/simulated_prophet.h"
#include "p600sim_bank_file.h"
#include "p600sim_link.h"
#include "p600sim_options.h"
#include "system/standard_output.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;
void RequestStop(int) { stop_requested = 1; }

int64_t NowMicroseconds() {
  struct timespec t {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

struct TimedByte {
  int64_t due;
  uint8_t value;
};

class Simulator {
 public:
  Simulator(SimulatedProphet& prophet, const SimulatorOptions& options, int fd, std::ostream* log)
      : prophet_(prophet), options_(options), fd_(fd), log_(log) {
    int64_t now = NowMicroseconds();
    if (options_.active_sensing_ms > 0)
      periodic_.push_back({0xFE, options_.active_sensing_ms * 1000LL, now});
    // The MIDI clock: 24 pulses per quarter note.
    if (options_.clock_bpm > 0)
      periodic_.push_back({0xF8, 60'000'000LL / (24LL * options_.clock_bpm), now});
    prophet_.SetMessageObserver([this](std::span<const uint8_t> message) {
      if (log_ == nullptr) return;
      if (options_.log_times) *log_ << byte_time_ << ' ';
      *log_ << HexLine(message) << std::endl;
    });
  }

  // Runs until a stop is requested or the device goes away; 0, or 1 on a device error.
  int Run() {
    while (!stop_requested) {
      int64_t now = NowMicroseconds();
      if (WriteDue(now) != 0) return 1;
      if (TakeInput(now) != 0) return 1;
      if (Wait() != 0) return 1;
    }
    return 0;
  }

 private:
  int64_t ByteTime() const { return options_.instant ? 0 : kWireByteMicroseconds; }

  void Process(uint8_t byte, int64_t at) {
    byte_time_ = at;
    auto answer = prophet_.Receive(byte);
    if (answer.empty()) return;
    int64_t start = at + prophet_.Faults().answer_delay_us;
    int64_t previous = out_.empty() ? 0 : out_.back().due;
    for (size_t i = 0; i < answer.size(); ++i) {
      // Every byte takes its time on the cable, the first one included.
      int64_t due = start + static_cast<int64_t>(i + 1) * ByteTime();
      if (due < previous + ByteTime()) due = previous + ByteTime();
      out_.push_back({due, answer[i]});
      previous = due;
    }
  }

  // The real-time bytes sent on their own schedule, whatever else is on the cable.
  struct PeriodicByte {
    uint8_t value;
    int64_t period_us;
    int64_t next;
  };

  int WriteDue(int64_t now) {
    if (options_.flood_us > 0 && now >= next_flood_) {
      static const uint8_t kClock = 0xF8;
      if (write(fd_, &kClock, 1) < 0 && errno != EAGAIN && errno != EINTR) return 1;
      next_flood_ = now + options_.flood_us;
    }
    for (PeriodicByte& p : periodic_) {
      if (now < p.next) continue;
      if (write(fd_, &p.value, 1) < 0 && errno != EAGAIN && errno != EINTR) return 1;
      p.next += p.period_us;
      if (p.next <= now) p.next = now + p.period_us;
      // The byte took its slot on the cable: whatever was to follow comes one byte time later,
      // so a real-time byte lands inside an answer as it would from an instrument.
      for (TimedByte& b : out_) b.due += ByteTime();
    }
    while (!out_.empty() && out_.front().due <= now) {
      ssize_t n = write(fd_, &out_.front().value, 1);
      if (n == 1) {
        out_.pop_front();
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
      std::cerr << "tulvex-p600sim: the device went away\n";
      return 1;
    }
    return 0;
  }

  // At the MIDI rate one byte is taken per byte time, the first at once on an idle cable; the
  // rest wait in the device, as they would in the interface's buffer.
  int TakeInput(int64_t now) {
    if (!options_.instant && !input_waiting_) return 0;
    for (;;) {
      int64_t slot = options_.instant ? now : clock_ + ByteTime();
      if (slot > now) return 0;
      uint8_t byte = 0;
      ssize_t n = read(fd_, &byte, 1);
      if (n == 1) {
        Process(byte, slot);
        clock_ = slot;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        input_waiting_ = false;
        return 0;
      }
      if (n < 0 && errno == EIO && !options_.serve_path.empty()) {
        std::cerr << "tulvex-p600sim: " << options_.serve_path << " hung up\n";
        return 1;
      }
      input_waiting_ = false;
      return n == 0 && !options_.serve_path.empty() ? 1 : 0;
    }
  }

  int Wait() {
    int64_t now = NowMicroseconds();
    int64_t until = now + 100'000;  // look at the stop flag now and then
    if (!out_.empty() && out_.front().due < until) until = out_.front().due;
    if (options_.flood_us > 0 && next_flood_ < until) until = next_flood_;
    for (const PeriodicByte& p : periodic_)
      if (p.next < until) until = p.next;
    bool waiting_for_slot = !options_.instant && input_waiting_;
    if (waiting_for_slot && clock_ + ByteTime() < until) until = clock_ + ByteTime();
    short events = 0;
    if (!waiting_for_slot) events |= POLLIN;
    if (!out_.empty() && out_.front().due <= now) events |= POLLOUT;
    struct pollfd p {fd_, events, 0};
    int64_t left = until - now;
    if (left < 0) left = 0;
    struct timespec timeout {static_cast<time_t>(left / 1'000'000),
                             static_cast<long>(left % 1'000'000) * 1000};
    int r = ppoll(&p, 1, &timeout, nullptr);
    if (r < 0) return errno == EINTR ? 0 : 1;
    if (p.revents & POLLIN) {
      if (!options_.instant && !input_waiting_) {
        // The first byte after a quiet spell reaches the instrument at once.
        int64_t arrived = NowMicroseconds();
        if (clock_ + ByteTime() < arrived) clock_ = arrived - ByteTime();
      }
      input_waiting_ = true;
    }
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) {
      if (!options_.serve_path.empty()) {
        std::cerr << "tulvex-p600sim: " << options_.serve_path << " hung up\n";
        return 1;
      }
      usleep(10'000);
    }
    return 0;
  }

  SimulatedProphet& prophet_;
  const SimulatorOptions& options_;
  int fd_;
  std::ostream* log_;
  std::deque<TimedByte> out_;
  int64_t clock_ = 0;           // when the instrument took the last byte
  bool input_waiting_ = false;  // bytes may be waiting in the device
  int64_t byte_time_ = 0;       // when the byte being processed reached the instrument
  int64_t next_flood_ = 0;      // when the next flood byte goes out
  std::vector<PeriodicByte> periodic_;
};

}  // namespace

int RunSimulator(int argc, char** argv) {
  SimulatorOptions options;
  int status = ParseSimulatorOptions(argc, argv, options, std::cout, std::cerr);
  if (status >= 0) return status;

  SimulatedProphet prophet;
  prophet.SetFaults(options.faults);
  std::string reason;
  if (!options.bank_file.empty()) {
    interchange::ReadReport report = LoadBankFile(prophet, options.bank_file);
    if (!report.ok()) {
      std::cerr << "tulvex-p600sim: " << options.bank_file << ": " << report.error << "\n";
      return 1;
    }
    for (const std::string& warning : report.warnings)
      std::cerr << "tulvex-p600sim: " << options.bank_file << ": " << warning << "\n";
  }
  if (!options.save_bank_file.empty()) {
    std::string problem = SaveBankFileProblem(options.save_bank_file);
    if (!problem.empty()) {
      std::cerr << "tulvex-p600sim: " << options.save_bank_file << ": " << problem << "\n";
      return 1;
    }
  }
  std::ofstream log_file;
  std::ostream* log = nullptr;
  if (options.log_file == "-") {
    log = &std::cout;
  } else if (!options.log_file.empty()) {
    log_file.open(options.log_file, std::ios::trunc);
    if (!log_file) {
      std::cerr << "tulvex-p600sim: cannot write the log " << options.log_file << "\n";
      return 1;
    }
    log = &log_file;
  }
  SimulatorDevice device;
  if (OpenSimulatorDevice(options.serve_path, device, reason) != 0) {
    std::cerr << "tulvex-p600sim: " << reason << "\n";
    return 1;
  }
  if (!options.link_path.empty()) {
    unlink(options.link_path.c_str());
    if (symlink(device.path.c_str(), options.link_path.c_str()) != 0) {
      std::cerr << "tulvex-p600sim: cannot make the link " << options.link_path << "\n";
      return 1;
    }
  }
  // Wake-ups on time matter more here than saving power.
  prctl(PR_SET_TIMERSLACK, 1UL);
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::cout << device.path << std::endl;

  Simulator simulator(prophet, options, device.fd, log);
  status = simulator.Run();
  if (!options.link_path.empty()) unlink(options.link_path.c_str());
  if (!options.save_bank_file.empty()) {
    std::string problem = SaveBankFile(prophet, options.save_bank_file);
    if (!problem.empty()) {
      std::cerr << "tulvex-p600sim: " << options.save_bank_file << ": " << problem << "\n";
      status = 1;
    }
  }
  return status;
}

int main(int argc, char** argv) {
  // The device's path, the log with --log -, --help: all checked as written.
  return sys::FinishStandardOutput("tulvex-p600sim", RunSimulator(argc, argv), std::cerr);
}
