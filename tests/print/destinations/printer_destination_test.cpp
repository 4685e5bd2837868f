// Printer destinations: a file appended to, lp spooling one job per run, the default choice, and
// a destination that fails reported as "Cannot Open Printer!" instead of losing the pages.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "screens/print/print_charts.h"
#include "screens/print/print_patches.h"
#include "support/print_test_support.h"

namespace {

namespace fs = std::filesystem;
using print_test::BlankChart;
using print_test::ReadWholeFile;

class PrinterDestinationTest : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    const char* path = std::getenv("PATH");
    saved_path = path != nullptr ? path : "/usr/bin:/bin";
    saved_directory = fs::current_path();
    bin = scratch / "bin";
    fs::create_directory(bin);
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    fs::current_path(saved_directory);
    PrintTest::TearDown();
  }

  // Puts an executable `lp` with this shell script body first on the PATH.
  void FakeLp(const std::string& body) {
    fs::path lp = bin / "lp";
    std::ofstream(lp) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(lp, fs::perms::owner_all);
    setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
  }
  // A fake lp that keeps each job it is given as a file job.<pid> in the scratch directory.
  void SpoolingLp() { FakeLp("cat > \"" + scratch.string() + "/job.$$\"\necho \"$@\" > \"" + scratch.string() + "/args\""); }
  std::vector<std::string> Jobs() const {
    std::vector<std::string> jobs;
    for (const auto& entry : fs::directory_iterator(scratch))
      if (entry.path().filename().string().rfind("job.", 0) == 0)
        jobs.push_back(ReadWholeFile(entry.path()));
    return jobs;
  }

  // Runs Charts with `count` and a key at the printer prompt. With `failure` the screen must end
  // in "Cannot Open Printer!" and, once that is dismissed, leave without waiting for another key;
  // without it the screen must end with no box at all.
  void ExpectCharts(const char* count, bool failure, const std::string& what = "") {
    terminal.Type(count);
    terminal.Press({key::kEnter, key::kEnter});  // the count, the printer prompt
    if (failure) terminal.Press(key::kEnter);    // dismisses the error box
    before = Screen();
    size_t frames_before = terminal.frames().size();
    bool returned = Run(PrintCharts);
    EXPECT_TRUE(returned) << what;
    if (!returned) {
      ui::InitialiseVideo(terminal);  // an unexpected box: start the next case afresh
      return;
    }
    EXPECT_EQ(terminal.PendingKeys(), 0) << what;
    EXPECT_EQ(Screen(), before) << what;
    const auto& frames = terminal.frames();
    size_t keys = std::string(count).size() + 2 + (failure ? 1 : 0);
    ASSERT_EQ(frames.size() - frames_before, keys) << what;
    if (failure) {
      const ui::ScreenImage& box = frames.back();
      EXPECT_EQ(Text(box, 12, 22 + (38 - 9) / 2, 9), "[ Error ]") << what;
      EXPECT_EQ(Text(box, 13, 24, 34), "       Cannot Open Printer!       ") << what;
    }
  }

  std::string saved_path;
  fs::path saved_directory;
  fs::path bin;
  ui::ScreenImage before{};
};

TEST_F(PrinterDestinationTest, AFileIsAppendedToRunAfterRun) {
  std::ofstream(output, std::ios::binary) << "kept";
  ConfigurePrinter(output.string());
  ExpectCharts("1", false);
  ExpectCharts("2", false);
  EXPECT_EQ(ReadWholeFile(output), "kept" + BlankChart() + BlankChart() + BlankChart());
}

TEST_F(PrinterDestinationTest, LpGetsOneJobPerRunOnItsStandardInput) {
  SpoolingLp();
  ConfigurePrinter("lp");
  ExpectCharts("2", false);
  std::vector<std::string> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], BlankChart() + BlankChart());
  EXPECT_EQ(ReadWholeFile(scratch / "args"), "-s -t Tulvex\n");

  ExpectCharts("-1", false);  // nothing printed: no job at all
  EXPECT_EQ(Jobs().size(), 1u);

  terminal.Type("7");
  terminal.Press(key::kEnter);
  terminal.Type("8");
  terminal.Press({key::kEnter, key::kEnter});
  EXPECT_TRUE(Run(PrintPatches));
  EXPECT_EQ(Jobs().size(), 2u);
}

TEST_F(PrinterDestinationTest, DefaultIsLpWhenOnThePathElseTulvexPrnHere) {
  fs::current_path(scratch);
  SpoolingLp();
  ConfigurePrinter("");
  ExpectCharts("1", false);
  EXPECT_EQ(Jobs().size(), 1u);
  EXPECT_FALSE(fs::exists(scratch / "TULVEX.PRN"));

  fs::remove(bin / "lp");
  setenv("PATH", bin.string().c_str(), 1);
  ConfigurePrinter("");
  setenv("PATH", saved_path.c_str(), 1);
  ExpectCharts("1", false);
  EXPECT_EQ(ReadWholeFile(scratch / "TULVEX.PRN"), BlankChart());
}

TEST_F(PrinterDestinationTest, FailingDestinationsShowCannotOpenPrinter) {
  fs::path read_only = scratch / "read-only";
  fs::create_directory(read_only);
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path unread_pipe = scratch / "pipe";
  ASSERT_EQ(mkfifo(unread_pipe.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string destination;
    std::string lp_script;  // "" for no fake lp
  };
  const Case cases[] = {
      {"a directory that cannot be written", (read_only / "out.prn").string(), ""},
      {"a directory as the file", scratch.string(), ""},
      {"a missing directory", (scratch / "missing" / "out.prn").string(), ""},
      {"a device that refuses every byte", "/dev/full", ""},
      {"a pipe that nobody reads", unread_pipe.string(), ""},
      {"lp that reads the job and exits with failure", "lp", "cat > /dev/null\nexit 1"},
      {"lp that exits with failure at once", "lp", "exit 2"},
      {"lp killed by a signal", "lp", "cat > /dev/null\nkill -9 $$"},
      {"lp not installed", "lp", ""},
  };
  for (const Case& c : cases) {
    if (c.destination == (read_only / "out.prn").string() && geteuid() == 0) {
      continue;  // the superuser writes anywhere
    }
    fs::remove(bin / "lp");
    if (c.lp_script.empty()) {
      setenv("PATH", bin.string().c_str(), 1);  // no lp anywhere
    } else {
      FakeLp(c.lp_script);
    }
    ConfigurePrinter(c.destination);
    ExpectCharts("3", true, c.what);
  }
}

// A destination that stops taking bytes, or whose reader goes away, while a long run is written
// fails the run in bounded time: the program neither hangs nor ends with SIGPIPE.
TEST_F(PrinterDestinationTest, ADestinationThatStallsOrGoesAwayFailsTheRun) {
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);  // as the program has it
  printer::SetPrinterStallLimit(30);
  const fs::path fifo = scratch / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    // A reader that never reads: the pipe fills and nothing more is taken.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ConfigurePrinter(fifo.string());
    ExpectCharts("99", true, "a reader that never reads");
    close(reader);
  }
  {
    // A reader that takes the first hundred bytes and goes away.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    std::thread reading([reader] {
      char first[100];
      for (size_t got = 0; got < sizeof first;) {
        ssize_t n = read(reader, first + got, sizeof first - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      close(reader);
    });
    printer::SetPrinterStallLimit(printer::kPrinterStallMilliseconds);
    ConfigurePrinter(fifo.string());
    ExpectCharts("99", true, "a reader that goes away");
    reading.join();
  }
  printer::SetPrinterStallLimit(30);
  const struct {
    const char* what;
    const char* lp_script;
  } spoolers[] = {
      {"lp that reads nothing and never ends", "exec sleep 30"},
      {"lp that reads the job and never ends", "cat > /dev/null\nexec sleep 30"},
      {"lp that reads a little and ends", "head -c 100 > /dev/null"},
  };
  for (const auto& spooler : spoolers) {
    FakeLp(spooler.lp_script);
    ConfigurePrinter("lp");
    ExpectCharts("99", true, spooler.what);
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

TEST_F(PrinterDestinationTest, PrintReportsAFailingDestinationToo) {
  ConfigurePrinter((scratch / "missing" / "out.prn").string());
  terminal.Type("0");
  terminal.Press(key::kEnter);
  terminal.Type("1");
  terminal.Press({key::kEnter, key::kEnter, key::kEnter});
  before = Screen();
  EXPECT_TRUE(Run(PrintPatches));
  EXPECT_EQ(terminal.PendingKeys(), 0);
  EXPECT_EQ(Screen(), before);
  const ui::ScreenImage& box = terminal.frames().back();
  EXPECT_EQ(Text(box, 13, 24, 34), "       Cannot Open Printer!       ");
}

}  // namespace
