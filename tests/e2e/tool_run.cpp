/*
 * Runs a program in a forked child and keeps its output for the tests. The child's standard output
 * and error go to two files in the run's folder, so the parent can poll for the end without
 * draining pipes and reads both files back once the child is reaped. The fixture supplies a fresh
 * folder for this and deletes it with its contents.
 */
#include "tool_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::string& path) {
  Bytes bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& folder, const std::string& input,
                const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::string out = folder + "/.out", err = folder + "/.err";
  pid_t pid = fork();
  // The child leaves only through execv or _exit, so the forked copy of the test process runs no
  // exit handlers. 126 means the setup failed, 127 that the program could not be started.
  if (pid == 0) {
    // Comes first, so relative `program` and `input` paths are looked up from `folder`.
    if (chdir(folder.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    if (!input.empty() && freopen(input.c_str(), "r", stdin) == nullptr) _exit(126);
    if (freopen(out.c_str(), "w", stdout) == nullptr) _exit(126);
    if (freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ToolRun run;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child; its status is then a signal's, which becomes -1 below.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

void ScratchFolderTest::SetUp() {
  char pattern[] = "/tmp/tulvex-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  directory_ = pattern;
}

void ScratchFolderTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}
