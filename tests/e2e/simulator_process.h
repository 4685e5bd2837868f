#pragma once
// tulvex-p600sim as a child process; its first line of output is the device to use. It dies with
// the process that started it.
#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

class SimulatorProcess {
 public:
  SimulatorProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~SimulatorProcess() { Stop(); }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;
  const std::string& path() const { return path_; }
  pid_t pid() const { return pid_; }
  // Ends it as Ctrl-C does (the bank is saved on the way out); its wait status.
  int Stop(int signal_number = SIGTERM);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string path_;
};
