// A simulator started for a test or a benchmark dies with the process that started it, even one
// killed outright, instead of being left running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "simulator_process.h"

namespace {

const std::string kSimulator = std::string(TULVEX_BINARY_DIR) + "/tulvex-p600sim";

// Running: neither gone nor a zombie waiting for its parent.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  size_t state = line.rfind(')');
  return state != std::string::npos && state + 2 < line.size() && line[state + 2] != 'Z';
}

TEST(SimulatorProcess, DiesWithAKilledParent) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  pid_t starter = fork();
  if (starter == 0) {
    close(ends[0]);
    SimulatorProcess simulator(kSimulator, {});
    pid_t pid = simulator.path().empty() ? -1 : simulator.pid();
    if (write(ends[1], &pid, sizeof pid) != sizeof pid) _exit(1);
    for (;;) pause();
  }
  close(ends[1]);
  pid_t simulator = -1;
  ASSERT_EQ(read(ends[0], &simulator, sizeof simulator), static_cast<ssize_t>(sizeof simulator));
  close(ends[0]);
  ASSERT_GT(simulator, 0);
  EXPECT_TRUE(Running(simulator));
  kill(starter, SIGKILL);
  waitpid(starter, nullptr, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Running(simulator) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool left = Running(simulator);
  if (left) kill(simulator, SIGKILL);
  EXPECT_FALSE(left) << "tulvex-p600sim " << simulator << " outlived the process that started it";
}

}  // namespace
