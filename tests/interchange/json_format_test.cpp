// The .json form: its keys, how names and bits without a parameter travel, and what the reader
// refuses, naming the patch and key of the first bad value.
#include "interchange/json_format.h"

#include <gtest/gtest.h>

#include "bank/field_conversion.h"
#include "interchange/interchange_fixture.h"
#include "interchange/parameter_keys.h"

namespace {

using namespace interchange;
using namespace interchange_test;

// Passes the text's bytes on with a length taken from size(), not from a terminating zero. It
// checks nothing itself: each test judges the report and what the reader left in `bank`.
ReadReport Read(const std::string& text, PatchBankData& bank) {
  return ReadJson({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, bank);
}

// The keys in parameter order, typed from the groups and labels of the form.
TEST(ParameterKeys, GroupAndLabelInParameterOrder) {
  // Indexed by parameter number less one: "glide" stands at 24 and is parameter 25. Too many
  // entries would not compile, but too few would leave null pointers at the end, so an added
  // parameter needs its key here, at its own place.
  const char* expected[kParameterCount] = {
      "poly_mod.fil_env_amt",
      "poly_mod.osc_b_amount",
      "poly_mod.frequency_a",
      "poly_mod.filter",
      "poly_mod.unison_mode",
      "lfo.frequency",
      "lfo.shape",
      "lfo.amount",
      "lfo.frequency_ab",
      "lfo.pulse_wave_ab",
      "lfo.filter",
      "oscillator_a.frequency",
      "oscillator_a.sync",
      "oscillator_a.saw_tooth",
      "oscillator_a.triangle",
      "oscillator_a.pulse_wave",
      "oscillator_a.pulse_width",
      "oscillator_b.frequency",
      "oscillator_b.fine_tune",
      "oscillator_b.saw_tooth",
      "oscillator_b.triangle",
      "oscillator_b.pulse_wave",
      "oscillator_b.pulse_width",
      "mixer",
      "glide",
      "vcf_information.cutoff",
      "vcf_information.resonance",
      "vcf_information.envelope_amt",
      "vcf_information.keyboard_full",
      "vcf_information.keyboard_1_2",
      "vcf_envelope.attack",
      "vcf_envelope.decay",
      "vcf_envelope.sustain",
      "vcf_envelope.release",
      "vca_envelope.attack",
      "vca_envelope.decay",
      "vca_envelope.sustain",
      "vca_envelope.release",
  };
  for (int k = 0; k < kParameterCount; ++k) {
    // Both directions are checked, index to key and key to index, so the two lookups cannot drift
    // apart. A failure prints the one-based parameter number.
    EXPECT_EQ(ParameterKeys()[k], expected[k]) << k + 1;
    EXPECT_EQ(ParameterIndexOfKey(expected[k]), k);
  }
  // A group without its label is no key: the lookup has to compare whole keys, not accept the
  // start of "vcf_envelope.attack".
  EXPECT_EQ(ParameterIndexOfKey("vcf_envelope"), -1);
}

TEST(JsonFormat, NamesKeepEveryByteAndOnlyPrintableAsciiShowsAsItIs) {
  PatchBankData bank{};
  const char name[] = {'A', ' ', '\\', '"', '\0', '\x7F', '\x82', '\xFF', ' ', ' ', '\0'};
  std::copy(std::begin(name), std::end(name), bank.names[3].begin());
  const char shorter[] = "Lead";
  std::copy(std::begin(shorter), std::end(shorter), bank.names[4].begin());
  std::string json = WriteJson(bank);
  EXPECT_NE(json.find(R"("name": "A \\\"\u0000\u007f\u0082\u00ff  ")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("name": "Lead")"), std::string::npos);
  EXPECT_EQ(json.find("\"number\": 5"), std::string::npos);  // an empty patch is left out
  PatchBankData back{};
  ASSERT_TRUE(Read(json, back).ok());
  // Compares the whole arrays, so the bytes after each name's end have to come back as zeros too.
  EXPECT_EQ(back.names, bank.names);
}

TEST(JsonFormat, BitsNoParameterOwnsTravelAsRecordBytes) {
  PatchBankData bank{};
  bank.names[0][0] = 'x';
  bank.records[0][3] = 0xA5;  // low four bits 5, high bits 0xA0
  std::string json = WriteJson(bank);
  // The byte is written whole, 165 and not just its high part 160, although its low four bits also
  // travel as parameters. Both braces are part of the match, so byte 3 must be the only one
  // listed; the match also depends on the writer's indentation.
  EXPECT_NE(json.find("\"record_bytes\": {\n        \"3\": 165\n      }"), std::string::npos)
      << json;
  PatchBankData back{};
  ASSERT_TRUE(Read(json, back).ok());
  EXPECT_EQ(back.records[0], bank.records[0]);
}

// A valid document with one patch, with `change` applied to its text.
std::string Document(const std::string& from, const std::string& to) {
  // Patch 12 gets a name and an all-zero record, so each parameter is written as 0 and the tests
  // can search for text such as "glide": 0. The first name byte matters: with a zero there the
  // patch would count as empty and be left out.
  PatchBankData bank{};
  bank.names[12][0] = 'x';
  std::string json = WriteJson(bank);
  size_t at = json.find(from);
  // EXPECT and not ASSERT, since ASSERT returns without a value and this function returns a
  // string. The check below then keeps replace() from throwing on npos. Only the first occurrence
  // is changed.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) json.replace(at, from.size(), to);
  return json;
}

TEST(JsonFormat, TheFirstBadValueIsNamed) {
  // `from` must match the writer's output to the space, or Document fails the test. `error` is the
  // complete message, so the path, the quoted value and the range are all fixed by it.
  struct Case {
    std::string from, to;
    // Some cases settle which fault is told. A bad patch number is located by position,
    // patches[0], as there is no valid number to use. The second patch 12 has no parameters
    // either, yet is refused as listed twice. For record_bytes, 17 is 16 + 1: the 16 lies in bits
    // no parameter owns, but the low bit contradicts the parameters, which give 0.
    const char* error;
  } cases[] = {
      {"\"vcf_envelope.attack\": 0", "\"vcf_envelope.attack\": 16",
       "patch 12: vcf_envelope.attack: 16 is not a whole number from 0 to 15"},
      {"\"mixer\": 0", "\"mixer\": -1", "patch 12: mixer: -1 is not a whole number from 0 to 63"},
      {"\"glide\": 0", "\"glide\": 2.5", "patch 12: glide: 2.5 is not a whole number from 0 to 15"},
      {"\"glide\": 0", "\"glide\": \"3\"",
       "patch 12: glide: \"3\" is not a whole number from 0 to 15"},
      {"\"glide\": 0", "\"glide\": 99999999999999999999",
       "patch 12: glide: 99999999999999999999 is not a whole number from 0 to 15"},
      {"\"glide\": 0,", "", "patch 12: glide is missing"},
      {"\"glide\": 0", "\"glid\": 0", "patch 12: unknown parameter \"glid\""},
      {"\"number\": 12", "\"number\": 100",
       "patches[0]: number 100 is not a whole number from 0 to 99"},
      {"\"name\": \"x\"", "\"name\": \"12345678901\"",
       "patch 12: name is longer than 10 characters"},
      {"\"name\": \"x\"", "\"name\": \"\\u0100\"",
       "patch 12: name holds a character above \\u00ff, which is no single byte"},
      {"\"name\": \"x\"", "\"nam\": \"x\"", "patch 12: unknown key \"nam\""},
      {"\"tulvex_bank\": 1", "\"tulvex_bank\": 2", "tulvex_bank is 2, not 1"},
      {"\"patches\"", "\"patch\"", "unknown key \"patch\""},
      {"\"patches\"", "\"pat\\nches\"", "unknown key \"pat\\nches\""},  // still one line
      {"\"glide\": 0", "\"glide\": \"\\n\"",
       "patch 12: glide: \"\\n\" is not a whole number from 0 to 15"},
      {"\"name\": \"x\",", "\"name\": \"x\", \"record_bytes\": {\"40\": 16},",
       "patch 12: record_bytes: \"40\" is no byte number from 0 to 31"},
      {"\"name\": \"x\",", "\"name\": \"x\", \"record_bytes\": {\"3\": 17},",
       "patch 12: record_bytes.3: 17 disagrees with the parameters in bits 0 to 3 (they give 0)"},
      {"}\n  ]", "},\n {\"number\": 12, \"parameters\": {}}\n  ]", "patch 12: is listed twice"},
      {"{\n  \"tulvex", "[{\n  \"tulvex",
       "not valid JSON: parse error at line 50, column 1: syntax error while parsing array - "
       "unexpected end of input; expected ']'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    PatchBankData bank{};
    // Patch 50 is not in the document. Its mark shows that a refused read leaves the caller's bank
    // as it was, rather than clearing it.
    bank.names[50][0] = 'k';
    ReadReport report = Read(Document(c.from, c.to), bank);
    EXPECT_EQ(report.error, c.error);
    EXPECT_EQ(bank.names[12][0], '\0');  // nothing taken from a refused file
    EXPECT_EQ(bank.names[50][0], 'k');
  }
}

// A key given twice is refused by name wherever it stands: a reader that kept either value would
// take a bank other than the one the file shows.
TEST(JsonFormat, AKeyGivenTwiceIsNamed) {
  // Two of the cases repeat a key with the same value, so repetition alone is the fault, even
  // where both values agree. The message gives the path to the object, not the patch number.
  struct Case {
    std::string from, to;
    const char* error;
  } cases[] = {
      {"\"glide\": 0", "\"glide\": 0, \"glide\": 5",
       "patches[0].parameters: the key \"glide\" is given twice"},
      {"\"name\": \"x\"", "\"name\": \"x\", \"name\": \"y\"",
       "patches[0]: the key \"name\" is given twice"},
      {"\"tulvex_bank\": 1", "\"tulvex_bank\": 1, \"tulvex_bank\": 1",
       "the key \"tulvex_bank\" is given twice"},
      {"\"name\": \"x\",", "\"name\": \"x\", \"record_bytes\": {\"3\": 16, \"3\": 16},",
       "patches[0].record_bytes: the key \"3\" is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    PatchBankData bank{};
    EXPECT_EQ(Read(Document(c.from, c.to), bank).error, c.error);
    EXPECT_EQ(bank.names[12][0], '\0');
  }
  // The same key in two different objects is no repetition.
  PatchBankData two{};
  // Two named patches give two objects with the same "number", "name" and parameter keys, so the
  // check for repeated keys has to start afresh for each object.
  two.names[3][0] = 'a';
  two.names[4][0] = 'b';
  PatchBankData back{};
  EXPECT_TRUE(Read(WriteJson(two), back).ok());
  EXPECT_EQ(back.names, two.names);
}

// A whole number is taken however JSON writes it; anything else is named as it stands in the file.
TEST(JsonFormat, WholeNumbersInAnyNotation) {
  // Each of these equals 6 exactly: 0.6e1 is 0.6 x 10 and 60e-1 is 60 / 10. A decimal point or an
  // exponent therefore does not by itself make a number fractional.
  for (const char* six : {"6", "6.0", "6e0", "6E+0", "0.6e1", "60e-1", "6.000"}) {
    SCOPED_TRACE(six);
    PatchBankData bank{};
    ReadReport report =
        Read(Document("\"glide\": 0", std::string("\"glide\": ") + six), bank);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(UnpackRecord(bank.records[12])[ParameterIndexOfKey("glide")], 6);
  }
  PatchBankData bank{};
  // The patch number follows the same rule as the parameters: 1.2e1 is 12, so the name lands in
  // patch 12.
  ASSERT_TRUE(Read(Document("\"number\": 12", "\"number\": 1.2e1"), bank).ok());
  EXPECT_EQ(bank.names[12][0], 'x');
  // 6.0000000000000000001 and 5.99999999999999999999 both round to 6 as a double, so the digits
  // themselves must be judged. 18446744073709551616 is 2^64, which would wrap to 0 in 64 bits. 1e3
  // and 16.0 are whole but above 15.
  for (const char* bad : {"6.5", "6.0000000000000000001", "5.99999999999999999999", "-6.0",
                          "18446744073709551616", "1e3", "16.0"}) {
    SCOPED_TRACE(bad);
    PatchBankData refused{};
    EXPECT_EQ(Read(Document("\"glide\": 0", std::string("\"glide\": ") + bad), refused).error,
              std::string("patch 12: glide: ") + bad + " is not a whole number from 0 to 15");
  }
}

// A listed patch is kept: without a name it would be an empty one, so it takes the name a SysEx
// program gets, and says so.
TEST(JsonFormat, APatchWithoutANameIsNamedAsASysExProgram) {
  // Three ways to have no name: the key left out, an empty string, and a string whose first
  // character is zero. The "ab" after that zero is dropped, not kept behind the generated name.
  for (const std::string& to : {std::string(""), std::string("\"name\": \"\","),
                                std::string("\"name\": \"\\u0000ab\",")}) {
    SCOPED_TRACE(to);
    PatchBankData bank{};
    ReadReport report = Read(Document("\"name\": \"x\",", to), bank);
    ASSERT_TRUE(report.ok()) << report.error;
    // Takes exactly ten bytes, so the trailing space of the generated name is compared as well.
    EXPECT_EQ(std::string(bank.names[12].data(), 10), "Patch  12 ");
    EXPECT_EQ(report.warnings, std::vector<std::string>{
                                   "patch 12: no name (or one that begins with \\u0000): named "
                                   "\"Patch  12 \""});
    EXPECT_TRUE(report.held[12]);
  }
}

TEST(JsonFormat, DeepNestingAndOtherNonBanksAreRefused) {
  PatchBankData bank{};
  // The brackets balance, so depth is the only thing wrong with the syntax. A parser that recursed
  // once per bracket could exhaust the stack here, which is why the limit has to act during
  // parsing and not after it.
  EXPECT_EQ(Read(std::string(100000, '[') + std::string(100000, ']'), bank).error,
            "not a bank: values nested more than 16 deep");
  EXPECT_EQ(Read("[]", bank).error, "not a bank: the file is not a JSON object");
  EXPECT_EQ(Read("{}", bank).error, "not a bank: no \"patches\" array");
  // rfind with position 0 is a test for a prefix; the parser's own wording after it is left open.
  EXPECT_EQ(Read("", bank).error.rfind("not valid JSON: ", 0), 0u);
  // Correct JSON grammar, but the exponent is far beyond the range of a double. It has to come
  // back as an error in the report, not as an exception.
  EXPECT_EQ(Read("34e4553331181181", bank).error,
            "not valid JSON: number overflow parsing '34e4553331181181'");
}

TEST(JsonFormat, AHandWrittenPatch) {
  // There is no "tulvex_bank" key and no "record_bytes", so both are optional. The parameters are
  // all listed, because a missing one is refused.
  std::string text = R"({"patches": [{"number": 7, "name": "Brass",
    "parameters": {"poly_mod.fil_env_amt": 0, "poly_mod.osc_b_amount": 0,
      "poly_mod.frequency_a": 0, "poly_mod.filter": 0, "poly_mod.unison_mode": 1,
      "lfo.frequency": 0, "lfo.shape": 0, "lfo.amount": 0, "lfo.frequency_ab": 0,
      "lfo.pulse_wave_ab": 0, "lfo.filter": 0, "oscillator_a.frequency": 0,
      "oscillator_a.sync": 0, "oscillator_a.saw_tooth": 0, "oscillator_a.triangle": 0,
      "oscillator_a.pulse_wave": 0, "oscillator_a.pulse_width": 127,
      "oscillator_b.frequency": 0, "oscillator_b.fine_tune": 0, "oscillator_b.saw_tooth": 0,
      "oscillator_b.triangle": 0, "oscillator_b.pulse_wave": 0, "oscillator_b.pulse_width": 0,
      "mixer": 0, "glide": 9, "vcf_information.cutoff": 0, "vcf_information.resonance": 0,
      "vcf_information.envelope_amt": 0, "vcf_information.keyboard_full": 0,
      "vcf_information.keyboard_1_2": 0, "vcf_envelope.attack": 0, "vcf_envelope.decay": 0,
      "vcf_envelope.sustain": 0, "vcf_envelope.release": 15, "vca_envelope.attack": 0,
      "vca_envelope.decay": 0, "vca_envelope.sustain": 0, "vca_envelope.release": 0}}]})";
  PatchBankData bank{};
  ReadReport report = Read(text, bank);
  ASSERT_TRUE(report.ok()) << report.error;
  // Bytes from the record's byte map: pulse width A 127 in bytes 0 and 1, filter release 15 in
  // 17 and 18, glide 9 in 25 and 26, unison in bit 3 of byte 31.
  PatchRecord expected{};
  // The set bits can be counted: 127 has seven, four in byte 0 (15) and three in byte 1 (7); 15
  // has four, three in byte 17 (14) and one in byte 18; 9 is 8 + 1, with one bit in each of bytes
  // 25 and 26. The bytes not set here must be zero.
  expected[0] = 15, expected[1] = 7, expected[17] = 14, expected[18] = 1, expected[25] = 2,
  expected[26] = 1, expected[31] = 8;
  EXPECT_EQ(bank.records[7], expected);
  EXPECT_STREQ(bank.names[7].data(), "Brass");
}

}  // namespace
