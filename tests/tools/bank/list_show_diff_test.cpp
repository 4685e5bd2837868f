// tulvex-bank list, show and diff on small banks typed up by hand (fixtures/a.json and b.json):
// what they write, to which stream, and their exit statuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/bank_format_lists.h"
#include "support/fixture_file.h"
#include "tools/bank/bank_tool.h"
#include "tools/bank/commands.h"

namespace {

const std::string kFixtures = std::string(TULVEX_SOURCE_DIR) + "/tests/tools/bank/fixtures/";
// Patch 3 "Brass" (parameter p holds p modulo its range's size) and patch 40 "Quiet" (all 0).
const std::string kA = kFixtures + "a.json";
// a.json's patch 3 named "Brass" and five blanks, Mixer 0 and VCF attack 9; a patch 12 "Lead"
// (all 0); patch 40 with bit 7 of record byte 31 set.
const std::string kB = kFixtures + "b.json";

struct Output {
  int status = -1;
  std::string out, err;
};

template <typename Command>
Output Run(Command&& command) {
  std::ostringstream out, err;
  Output output;
  output.status = command(out, err);
  output.out = out.str();
  output.err = err.str();
  return output;
}

Output List(const std::string& in, bool json) {
  return Run([&](std::ostream& out, std::ostream& err) {
    return bank_tool::RunList(in, json, out, err);
  });
}
Output Show(const std::string& in, int n, bool json) {
  return Run([&](std::ostream& out, std::ostream& err) {
    return bank_tool::RunShow(in, n, json, out, err);
  });
}
Output Diff(const std::string& a, const std::string& b) {
  return Run([&](std::ostream& out, std::ostream& err) {
    return bank_tool::RunDiff(a, b, false, out, err);
  });
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BankToolList, NumberAndTenCellsOfEachPatchThatHoldsData) {
  Output list = List(kA, false);
  EXPECT_EQ(list.status, bank_tool::kExitSuccess);
  EXPECT_EQ(list.err, "");
  // A name shorter than 10 is filled with blanks; an all-zero patch with a name is listed.
  EXPECT_EQ(list.out, " 3  Brass     \n40  Quiet     \n");

  list = List(kA, true);
  EXPECT_EQ(list.status, bank_tool::kExitSuccess);
  EXPECT_EQ(list.out,
            "[\n"
            "  {\n"
            "    \"number\": 3,\n"
            "    \"name\": \"Brass\"\n"
            "  },\n"
            "  {\n"
            "    \"number\": 40,\n"
            "    \"name\": \"Quiet\"\n"
            "  }\n"
            "]\n");
}

TEST(BankToolShow, EveryParameterWithItsGroupLabelRangeValueAndKey) {
  std::string expected;
  for (const std::string& line : fixture::Lines("tools/bank/fixtures/show_a_3.txt"))
    expected += line + "\n";
  Output show = Show(kA, 3, false);
  EXPECT_EQ(show.status, bank_tool::kExitSuccess);
  EXPECT_EQ(show.err, "");
  EXPECT_EQ(show.out, expected);

  // As JSON: the patch's object as a .json bank holds it.
  show = Show(kA, 3, true);
  EXPECT_EQ(show.status, bank_tool::kExitSuccess);
  nlohmann::ordered_json typed = nlohmann::ordered_json::parse(ReadText(kA))["patches"][0];
  EXPECT_EQ(nlohmann::ordered_json::parse(show.out), typed) << show.out;
}

TEST(BankToolDiff, NamesParametersAndSpareRecordBitsThatDiffer) {
  Output same = Diff(kA, kA);
  EXPECT_EQ(same.status, bank_tool::kExitSuccess);
  EXPECT_EQ(same.out, "");

  Output differ = Diff(kA, kB);
  EXPECT_EQ(differ.status, bank_tool::kExitFailed);
  EXPECT_EQ(differ.err, "");
  // By patch; in each, the name (every byte: trailing NULs are not blanks), the parameters in
  // their order, then the record bytes whose bits 4 to 7 differ.
  EXPECT_EQ(differ.out,
            "3 Name \"Brass\" -> \"Brass     \"\n"
            "3 Mixer 24 -> 0\n"
            "3 VCF Envelope Attack 15 -> 9\n"
            "12 Name \"\" -> \"Lead\"\n"
            "40 Record byte 31 0x00 -> 0x80\n");
  // The other way round, the same lines with the values swapped.
  differ = Diff(kB, kA);
  EXPECT_EQ(differ.status, bank_tool::kExitFailed);
  EXPECT_EQ(differ.out,
            "3 Name \"Brass     \" -> \"Brass\"\n"
            "3 Mixer 0 -> 24\n"
            "3 VCF Envelope Attack 9 -> 15\n"
            "12 Name \"Lead\" -> \"\"\n"
            "40 Record byte 31 0x80 -> 0x00\n");
}

// A bank that cannot be used: nothing on the output, and the error stream's first line names the
// file and the reason.
TEST(BankToolCommands, ABankThatCannotBeUsedWritesOnlyItsFailure) {
  const std::string missing = kFixtures + "missing.TVX";
  const std::string unknown = kFixtures + "show_a_3.txt";
  struct Case {
    const char* what;
    Output output;
    int status;
    std::string first_line;
  };
  const Case cases[] = {
      {"list of a missing file", List(missing, false), bank_tool::kExitFailed,
       "tulvex-bank: " + missing + ": No such file or directory\n"},
      {"show of a missing file", Show(missing, 3, true), bank_tool::kExitFailed,
       "tulvex-bank: " + missing + ": No such file or directory\n"},
      {"diff with a missing second bank", Diff(kA, missing), bank_tool::kExitFailed,
       "tulvex-bank: " + missing + ": No such file or directory\n"},
      {"list of an unknown extension", List(unknown, false), bank_tool::kExitUsage,
       "tulvex-bank: " + unknown +
           ": " TULVEX_UNKNOWN_EXTENSION "\n"},
      {"diff with an unknown extension", Diff(unknown, kA), bank_tool::kExitUsage,
       "tulvex-bank: " + unknown +
           ": " TULVEX_UNKNOWN_EXTENSION "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.output.status, c.status);
    EXPECT_EQ(c.output.out, "");
    EXPECT_EQ(c.output.err.substr(0, c.output.err.find('\n') + 1), c.first_line);
  }
}


// A name that holds an escape sequence reaches the terminal as visible text.
TEST(BankToolList, ControlCharactersInNamesAreEscaped) {
  char pattern[] = "/tmp/tulvex-bank-escape-XXXXXX.TVX";
  int fd = mkstemps(pattern, 4);
  ASSERT_GE(fd, 0);
  std::string patch = std::string("\x1b[2J\x1b]0;", 8) + "X!" + std::string(32, '\x01');
  ASSERT_EQ(write(fd, patch.data(), patch.size()), static_cast<ssize_t>(patch.size()));
  close(fd);
  Output list = List(pattern, false);
  Output show = Show(pattern, 0, false);
  unlink(pattern);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, " 0  \\x1b[2J\\x1b]0;X!\n");
  EXPECT_EQ(show.out.rfind("Patch 0  \"\\u001b[2J\\u001b]0;X!\"\n", 0), 0u) << show.out;
}

}  // namespace
