#include "simulator_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

SimulatorProcess::SimulatorProcess(const std::string& program,
                                   const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe(out) != 0) return;
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // It dies with the process that started it, even one killed (a benchmark stopped by hand).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    dup2(out[1], 1);
    close(out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') path_.push_back(c);
  close(out[0]);
}

int SimulatorProcess::Stop(int signal_number) {
  if (pid_ <= 0) return status_;
  kill(pid_, signal_number);
  waitpid(pid_, &status_, 0);
  pid_ = -1;
  return status_;
}
