// tulvex-library's operations on sounds: the children's ids printed, the same seed the same
// children, --into BANK --at K, and the usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "command_line.h"
#include "library/library_fixture.h"

namespace library_test {
namespace {

using Words = std::vector<std::string>;

class OperationCommandsTest : public LibraryTest {
 protected:
  struct Run {
    int status;
    std::string out, err;
  };
  Run Tool(Words arguments) {
    arguments.insert(arguments.begin(), {"--library", LibraryFile()});
    std::ostringstream out, err;
    int status = library_tool::RunLibraryTool(arguments, out, err, false);
    return {status, out.str(), err.str()};
  }
  void SetUp() override {
    LibraryTest::SetUp();
    PatchBankData bank{};
    SetName(bank, 0, "Slow Pad");
    bank.records[0] = RecordOf({{34, 12}, {25, 40}});
    SetName(bank, 1, "Brass");
    bank.records[1] = RecordOf({{25, 90}, {13, 1}, {31, 6}});
    ASSERT_EQ(Tool({"import", Write("bank.TVX", bank)}).status, 0);
    pad_ = library::SoundIdHex(library::SoundIdOf(bank.records[0])).substr(0, 8);
    brass_ = library::SoundIdHex(library::SoundIdOf(bank.records[1])).substr(0, 8);
    brass_record_ = bank.records[1];
  }
  static Words Lines(const std::string& text) {
    Words lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string pad_, brass_;
  PatchRecord brass_record_{};
};

TEST_F(OperationCommandsTest, EachOperationPrintsItsChildren) {
  struct Case {
    Words arguments;
    size_t children;
    std::string made_by;  // show's line
  } cases[] = {
      {{"mutate", pad_, "--amount", "40", "--keep", "lfo,vcf", "--count", "3", "--seed", "8"}, 3,
       "Made by: mutate 40 %, kept lfo,vcf, seed 8, "},
      {{"blend", pad_, brass_, "--at", "0.25"}, 1, "Made by: blend at 0.25, "},
      {{"cross", pad_, brass_, "--count", "2", "--seed", "4"}, 2, "Made by: cross, seed 4, "},
      {{"breed", pad_, brass_, "--avoid", pad_, "--count", "4", "--amount", "20", "--seed", "1"}, 4,
       "Made by: breed 20 %, seed 1, "},
      {{"init"}, 1, "Made by: init, "},
      {{"copy-group", pad_, pad_, "vca_envelope", "--onto", "vcf_envelope"}, 1,
       "Made by: copy-group vca_envelope>vcf_envelope, "},
  };
  for (const Case& c : cases) {
    Run run = Tool(c.arguments);
    ASSERT_EQ(run.status, 0) << c.arguments[0] << ": " << run.err;
    Words ids = Lines(run.out);
    ASSERT_EQ(ids.size(), c.children) << run.out;
    Run shown = Tool({"show", ids.back()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find(c.made_by), std::string::npos) << shown.out;
  }
  Run shown = Tool({"show", Lines(Tool({"breed", pad_, brass_, "--avoid", pad_, "--seed", "1"}).out)[0]});
  EXPECT_NE(shown.out.find("Parents: " + pad_ + " \"Slow Pad  \"  " + brass_ + " \"Brass     \"\n"),
            std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("Bred away from: " + pad_ + " \"Slow Pad  \"\n"), std::string::npos) << shown.out;

  // As JSON: the lineage object, with the full ids.
  const std::string child = Lines(Tool({"blend", pad_, brass_, "--at", "0.75"}).out)[0];
  Run json = Tool({"show", "--json", child});
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json lineage = nlohmann::json::parse(json.out).at("lineage");
  EXPECT_EQ(lineage.at("operation"), "blend");
  EXPECT_DOUBLE_EQ(lineage.at("amount").get<double>(), 0.75);
  ASSERT_EQ(lineage.at("parents").size(), 2u);
  EXPECT_EQ(lineage.at("parents")[0].get<std::string>().substr(0, 8), pad_);
  EXPECT_EQ(lineage.at("parents")[1].get<std::string>().size(), 16u);
  EXPECT_TRUE(lineage.at("avoided").empty());
  EXPECT_TRUE(nlohmann::json::parse(Tool({"show", "--json", pad_}).out).count("lineage") == 0);
}

TEST_F(OperationCommandsTest, TheSameSeedGivesTheSameChildren) {
  Words mutate = {"mutate", pad_, "--amount", "50", "--count", "4", "--seed", "12345"};
  Run first = Tool(mutate), second = Tool(mutate);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  mutate.back() = "12346";
  EXPECT_NE(Tool(mutate).out, first.out);
  // Without a seed, a new one each time, kept in the lineage.
  Words unseeded = {"mutate", pad_, "--amount", "50"};
  EXPECT_NE(Tool(unseeded).out, Tool(unseeded).out);
}

TEST_F(OperationCommandsTest, IntoABankFromAPatchOn) {
  PatchBankData bank{};
  SetName(bank, 0, "Keep Me");
  bank.records[0] = RecordOf({{1, 3}});
  std::string path = Write("into.TVX", bank);
  Run run = Tool({"cross", pad_, brass_, "--count", "2", "--seed", "3", "--into", path, "--at", "10"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tulvex-library: placed 2 sounds into patches 10-11 of " + path + "\n");
  PatchBankData after{};
  ASSERT_TRUE(interchange::ReadBankFile(path, after).ok());
  EXPECT_EQ(std::string(after.names[0].data()), "Keep Me");
  EXPECT_EQ(std::string(after.names[10].data()).substr(0, 7), "Sl x Br");
  Words ids = Lines(run.out);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(library::SoundIdHex(library::SoundIdOf(after.records[11])).substr(0, 8), ids[1]);
  // blend's --at is where between its sounds; its place in the bank is --patch.
  run = Tool({"blend", pad_, brass_, "--at", "1", "--into", path, "--patch", "20"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(interchange::ReadBankFile(path, after).ok());
  EXPECT_EQ(after.records[20], brass_record_);
}

TEST_F(OperationCommandsTest, UsageErrors) {
  struct Case {
    Words arguments;
    std::string err;  // the start of what is written
  } cases[] = {
      {{"mutate", pad_}, "tulvex-library: --amount is required"},
      {{"mutate", pad_, "--amount", "101"}, "tulvex-library: --amount: Value 101 not in range 0"},
      {{"mutate", pad_, "--amount", "5", "--keep", "envelope"},
       "tulvex-library: --keep: \"envelope\" is not a group (poly_mod, lfo, oscillator_a, oscillator_b, "
       "mixer, glide, vcf, vcf_envelope, vca_envelope)\n"},
      {{"blend", pad_}, "tulvex-library: A B: "},
      {{"blend", pad_, brass_, "--at", "2"}, "tulvex-library: --at: Value 2 not in range 0"},
      {{"blend", pad_, brass_, "--at", "nan"}, "tulvex-library: --at: Value nan not in range 0 to 1\n"},
      {{"breed", pad_, "--amount", "NaN"}, "tulvex-library: --amount: Value NaN not in range 0 to 100\n"},
      {{"mutate", pad_, "--amount", "5x"}, "tulvex-library: --amount: not a number: 5x\n"},
      {{"blend", pad_, brass_, "--patch", "2"}, "tulvex-library: --patch needs --into BANK\n"},
      {{"cross", pad_, brass_, "--at", "3"}, "tulvex-library: --at needs --into BANK\n"},
      {{"cross", pad_, brass_, "--count", "0"}, "tulvex-library: --count: Value 0 not in range 1"},
      {{"copy-group", pad_, brass_, "lfo", "--onto", "vcf"},
       "tulvex-library: lfo cannot go onto vcf: their parameters differ in number or range\n"},
      {{"copy-group", pad_, brass_, "filter"}, "tulvex-library: \"filter\" is not a group"},
      {{"cross", pad_, brass_, "--into", "out.txt"}, "tulvex-library: out.txt: unknown extension"},
  };
  for (const Case& c : cases) {
    Run run = Tool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments[0] << ": " << run.err;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.arguments[0];
  }
  // A sound that is not there, a bank too small: status 1, nothing made.
  Run missing = Tool({"breed", pad_, "ffffffff"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "tulvex-library: no sound ffffffff\n");
  PatchBankData small{};
  SetName(small, 0, "One");
  Run too_many = Tool({"mutate", pad_, "--amount", "9", "--count", "5", "--into", Write("b.TVX", small), "--at", "97"});
  EXPECT_EQ(too_many.status, 2);
  const std::string expected = "tulvex-library: 5 sounds do not fit into " + Path("b.TVX") + " from patch 97; nothing made\n";
  EXPECT_EQ(too_many.err.substr(0, expected.size()), expected);
  EXPECT_EQ(Lib().SoundCount(), 2);
}

}  // namespace
}  // namespace library_test
