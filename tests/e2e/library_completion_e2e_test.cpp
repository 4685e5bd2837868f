// The bash completion installed with tulvex-library (data/completions/tulvex-library), run in
// bash as readline calls it: alone and with Debian's bash-completion loaded before it, as the
// installed file is. The parameter keys it offers are checked against the program's own query.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kLibraryTool = std::string(TULVEX_BINARY_DIR) + "/tulvex-library";
const std::string kCompletion = std::string(TULVEX_SOURCE_DIR) + "/data/completions/tulvex-library";
const std::string kBashCompletion = "/usr/share/bash-completion/bash_completion";

struct Completion {
  int status = -1;
  std::string out;  // the candidates, sorted, one a line
  std::string err;
};

// A command line as bash hands it to the completion function: the line up to the cursor and
// its words, split where readline splits them (a colon is a word of its own).
struct Typed {
  const char* line;
  const char* words;  // bash words of an array, '' for an empty last word
  const char* expected;
};

class LibraryCompletionTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tulvex-completion-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    for (const char* name : {"a.TVX", "b.syx", "c.MID", "d.json", "e.zip", "f.tar.gz", "g.tgz",
                             "h.txt", "lib.sqlite"})
      std::ofstream(Path(name)).put('\0');
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0700), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Loads the completion (after bash-completion when `with_helpers`) in a fresh bash and runs it
  // on `typed`; `set -u` and a nonzero status of a load show as errors.
  Completion Complete(const Typed& typed, bool with_helpers) const {
    std::string script = "export LC_ALL=C; shopt -s extglob; ";
    if (with_helpers) script += "source '" + kBashCompletion + "' || exit 3; ";
    script += "source '" + kCompletion + "' || exit 4; cd '" + directory_ + "' || exit 5; " +
              "COMP_LINE='" + typed.line + "'; COMP_POINT=${#COMP_LINE}; COMP_WORDS=(" +
              typed.words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " +
              "_tulvex_library; printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
    std::string out = Path(".out"), err = Path(".err");
    pid_t pid = fork();
    if (pid == 0) {
      int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out_fd, 1);
      dup2(err_fd, 2);
      execlp("bash", "bash", "--norc", "--noprofile", "-c", script.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
  }

  void ExpectCompletions(const std::vector<Typed>& table, bool with_helpers) const {
    for (const Typed& typed : table) {
      Completion completion = Complete(typed, with_helpers);
      EXPECT_EQ(completion.status, 0) << typed.line;
      EXPECT_EQ(completion.err, "") << typed.line;
      EXPECT_EQ(completion.out, typed.expected) << typed.line;
    }
  }

  std::string directory_;
};

// What completes the same with bash-completion's helpers and without them.
const std::vector<Typed> kEitherWay = {
    {"tulvex-library re", "tulvex-library re", "receive\nredo\nrename\nrestore\n"},
    {"tulvex-library s", "tulvex-library s", "search\nshow\nsnapshots\nstats\n"},
    {"tulvex-library --", "tulvex-library --",
     "--ascii\n--delay\n--help\n--library\n--midi\n--version\n"},
    // An option's value is not taken for the subcommand.
    {"tulvex-library --library lib.sqlite h", "tulvex-library --library lib.sqlite h",
     "hide\nhistory\n"},
    {"tulvex-library --midi sim un", "tulvex-library --midi sim un", "undo\nunfavourite\nunhide\n"},
    {"tulvex-library --midi ", "tulvex-library --midi ''", "none\nsim\n"},
    {"tulvex-library --library ", "tulvex-library --library ''", "lib.sqlite\nsub\n"},
    {"tulvex-library import ", "tulvex-library import ''",
     "a.TVX\nb.syx\nc.MID\nd.json\ne.zip\nf.tar.gz\ng.tgz\nsub\n"},
    {"tulvex-library restore 3 ", "tulvex-library restore 3 ''",
     "a.TVX\nb.syx\nc.MID\nd.json\nsub\n"},
    {"tulvex-library export --i", "tulvex-library export --i", "--into\n"},
    {"tulvex-library export --into ", "tulvex-library export --into ''",
     "a.TVX\nb.syx\nc.MID\nd.json\nsub\n"},
    {"tulvex-library search --", "tulvex-library search --",
     "--help\n--json\n--library\n--limit\n"},
    {"tulvex-library dupes -", "tulvex-library dupes -", "--by-sound\n--help\n--library\n--within\n"},
    {"tulvex-library search vca_envelope.at", "tulvex-library search vca_envelope.at",
     "vca_envelope.attack:\n"},
    {"tulvex-library search -ta", "tulvex-library search -ta", "-tag:\n"},
    {"tulvex-library export fa", "tulvex-library export fa", "fav:0\nfav:1\n"},
    {"tulvex-library co", "tulvex-library co", "compare\ncopy-group\n"},
    {"tulvex-library list ", "tulvex-library list ''", "add\ndelete\nsave\nshow\n"},
    {"tulvex-library list save pads lis", "tulvex-library list save pads lis", "list:\n"},
    {"tulvex-library search -au", "tulvex-library search -au", "-author:\n"},
    {"tulvex-library note --c", "tulvex-library note --c", "--comment\n"},
};

TEST_F(LibraryCompletionTest, CompletesAlone) { ExpectCompletions(kEitherWay, false); }

TEST_F(LibraryCompletionTest, CompletesWithBashCompletion) {
  if (access(kBashCompletion.c_str(), R_OK) != 0) GTEST_SKIP() << kBashCompletion << " missing";
  ExpectCompletions(kEitherWay, true);
  // Readline splits at the colon: what follows it is what is completed.
  ExpectCompletions({{"tulvex-library search fav:", "tulvex-library search fav :", "0\n1\n"},
                     {"tulvex-library search hidden:", "tulvex-library search hidden :",
                      "0\n1\n"}},
                    true);
}

// Every parameter key offered is one the program's query knows, and there is one for each of the
// 38 parameters.
TEST_F(LibraryCompletionTest, ParameterKeysAreTheQuerys) {
  Completion terms = Complete({"tulvex-library search ", "tulvex-library search ''", ""}, false);
  ASSERT_EQ(terms.status, 0) << terms.err;
  std::vector<std::string> arguments = {kLibraryTool, "--library", Path("new.sqlite"), "search"};
  std::istringstream lines(terms.out);
  for (std::string term; std::getline(lines, term);) {
    const std::vector<std::string> kOtherKeys = {"name:", "tag:", "source:", "added:", "seen:", "like:", "sort:",
                                                 "list:", "author:", "comment:", "child:", "parent:"};
    if (term.back() != ':' || std::count(kOtherKeys.begin(), kOtherKeys.end(), term)) continue;
    arguments.push_back(term + "0..");
  }
  EXPECT_EQ(arguments.size(), 4u + 38u) << terms.out;

  ASSERT_EQ(mkdir(Path("empty").c_str(), 0700), 0);
  std::string make = kLibraryTool + " --library '" + Path("new.sqlite") + "' import '" +
                     Path("empty") + "' 2>/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(kLibraryTool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a key the query does not know";
}

}  // namespace
