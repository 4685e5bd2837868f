// The built programs' command lines as a shell runs them: what goes to standard output and
// standard error, and the exit status, for tulvex and tulvex-p600sim alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kTulvex = std::string(TULVEX_BINARY_DIR) + "/tulvex";
const std::string kSimulator = std::string(TULVEX_BINARY_DIR) + "/tulvex-p600sim";

struct Finished {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

// Runs `program` with `arguments`, standard input from /dev/null.
Finished RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  Finished finished;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return finished;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  finished.out = ReadAll(out[0]);
  finished.err = ReadAll(err[0]);
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    finished.status = WEXITSTATUS(status);
  return finished;
}

std::string TryHelp(const std::string& program) {
  return "Try '" + program + " --help' for more information.\n";
}

TEST(CommandLineEndToEnd, UsageErrorsGiveTwoLinesAndStatusTwo) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string first_line;
  };
  const Case cases[] = {
      {kTulvex, {"-x"}, "tulvex: unknown option '-x'"},
      {kTulvex, {"--midi", "sim", "--x"}, "tulvex: unknown option '--x'"},
      {kTulvex, {"--midi"}, "tulvex: option '--midi' requires an argument"},
      {kTulvex, {"--version=2"}, "tulvex: option '--version' doesn't allow an argument"},
      {kSimulator, {"-x"}, "tulvex-p600sim: unknown option '-x'"},
      {kSimulator, {"--bank"}, "tulvex-p600sim: option '--bank' requires an argument"},
      {kSimulator, {"--stop-at=100"}, "tulvex-p600sim: invalid value '100' for option '--stop-at'"},
      {kSimulator, {"--dump-length", "x"}, "tulvex-p600sim: invalid value 'x' for option '--dump-length'"},
      {kSimulator, {"--instant=yes"}, "tulvex-p600sim: option '--instant' doesn't allow an argument"},
      {kSimulator, {"extra"}, "tulvex-p600sim: unexpected argument 'extra'"},
      {kSimulator, {"--", "--instant"}, "tulvex-p600sim: unexpected argument '--instant'"},
  };
  for (const Case& c : cases) {
    Finished f = RunProgram(c.program, c.arguments);
    std::string name = c.program.substr(c.program.rfind('/') + 1);
    EXPECT_EQ(f.status, 2) << c.first_line;
    EXPECT_EQ(f.err, c.first_line + "\n" + TryHelp(name));
    EXPECT_EQ(f.out, "") << c.first_line;
  }
}

TEST(CommandLineEndToEnd, HelpAndVersionOnStandardOutput) {
  for (const std::string& program : {kTulvex, kSimulator}) {
    std::string name = program.substr(program.rfind('/') + 1);
    for (const char* option : {"-h", "--help"}) {
      Finished f = RunProgram(program, {option});
      EXPECT_EQ(f.status, 0) << name << " " << option;
      EXPECT_EQ(f.out.rfind("Usage: " + name + " [OPTIONS]", 0), 0u) << f.out;
      EXPECT_EQ(f.err, "");
    }
    for (const char* option : {"-V", "--version"}) {
      Finished f = RunProgram(program, {option});
      EXPECT_EQ(f.status, 0) << name << " " << option;
      EXPECT_EQ(f.out, name + " " TULVEX_VERSION "\n");
    }
  }
  // tulvex --help also says which environment variables and files the program uses.
  std::string help = RunProgram(kTulvex, {"--help"}).out;
  for (const char* part : {"Environment:", "TULVEX_GRAPHICS", "Files:", "TULVEX.HLP", "Exit status"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

// One option convention for the four programs: -V and --version alike.
TEST(CommandLineEndToEnd, EveryProgramTakesDashVForItsVersion) {
  for (const char* name : {"tulvex", "tulvex-p600sim", "tulvex-bank", "tulvex-library"}) {
    for (const char* option : {"-V", "--version"}) {
      Finished f = RunProgram(std::string(TULVEX_BINARY_DIR) + "/" + name, {option});
      EXPECT_EQ(f.status, 0) << name << " " << option << ": " << f.err;
      EXPECT_EQ(f.out, std::string(name) + " " TULVEX_VERSION "\n") << name << " " << option;
    }
  }
}

// Without a terminal the program stops after reading its command line, with status 1: so a
// plain word, "-5" and what follows "--" were taken as the pacing delay, not as options.
TEST(CommandLineEndToEnd, PlainWordsAreThePacingDelay) {
  for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{
           {"--midi=none", "750"}, {"--midi", "none", "-5"}, {"--midi=none", "--", "--help"}}) {
    Finished f = RunProgram(kTulvex, arguments);
    EXPECT_EQ(f.status, 1) << arguments.back();
    EXPECT_EQ(f.out, "") << arguments.back();
    EXPECT_EQ(f.err.find("Try 'tulvex --help'"), std::string::npos) << f.err;
  }
}

// A bank file named on the command line that cannot be opened, or holds no patch, stops the
// program before the screen (and the MIDI device) with one line on standard error and status 1.
TEST(CommandLineEndToEnd, AnUnusableBankFileIsOneLineAndStatusOne) {
  char pattern[] = "/tmp/tulvex-bank-word-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  std::ofstream(folder + "/EMPTY.TVX", std::ios::binary) << std::string(4200, '\0');
  std::ofstream(folder + "/notes.json") << "hello\n";
  ::mkdir((folder + "/banks.syx").c_str(), 0700);
  for (const std::string name : {"missing.syx", "EMPTY.TVX", "notes.json", "banks.syx"}) {
    const std::string path = folder + "/" + name;
    Finished f = RunProgram(kTulvex, {"--midi", "/dev/null/no-such-device", path, "300"});
    EXPECT_EQ(f.status, 1) << name;
    EXPECT_EQ(f.out, "") << name;
    EXPECT_EQ(f.err.rfind("tulvex: " + path + ": ", 0), 0u) << f.err;
    EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << f.err;  // one line
  }
  std::filesystem::remove_all(folder);
}

// The simulator's bank files: one it cannot read or that holds no program, and a --save-bank
// name it could never write, stop it at start with one line and status 1, before the device.
TEST(CommandLineEndToEnd, AnUnusableSimulatorBankFileIsOneLineAndStatusOne) {
  char pattern[] = "/tmp/tulvex-sim-bank-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  std::ofstream(folder + "/EMPTY.TVX", std::ios::binary) << std::string(4200, '\0');
  const std::pair<const char*, std::string> cases[] = {
      {"--bank", folder + "/missing.TVX"},
      {"--bank", folder + "/EMPTY.TVX"},
      {"--save-bank", folder + "/no/such/out.TVX"},
      {"--save-bank", folder + "/out.bin"},
      {"--save-bank", folder},
  };
  for (const auto& [option, path] : cases) {
    Finished f = RunProgram(kSimulator, {option, path});
    EXPECT_EQ(f.status, 1) << path;
    EXPECT_EQ(f.out, "") << path;
    EXPECT_EQ(f.err.rfind("tulvex-p600sim: " + path + ": ", 0), 0u) << f.err;
    EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << f.err;  // one line
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
