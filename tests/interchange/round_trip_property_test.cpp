// Every format gives back the bank it was given, over a few hundred seeded random banks:
// .TVX -> .syx -> .TVX and .TVX -> .mid -> .TVX keep every record of a patch that holds data
// (the names become the generated ones, which SysEx cannot carry) and make no program of an
// empty patch, .TVX -> .json -> .TVX keeps every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "interchange/interchange_fixture.h"
#include "interchange/json_format.h"
#include "interchange/mid_format.h"
#include "interchange/syx_format.h"
#include "interchange/tvx_format.h"
#include "midi/bank_transfer.h"

namespace {

using namespace interchange;
using namespace interchange_test;

constexpr int kBanks = 300;

PatchBankData FromTvx(const Bytes& bytes) {
  PatchBankData bank{};
  EXPECT_TRUE(ReadTvx(bytes, bank).ok());
  return bank;
}

// The records of `tvx` with the generated names, its empty records all zero: what a SysEx form
// of it reads back as.
Bytes WithGeneratedNames(Bytes tvx) {
  PatchBankData named{};
  for (int n = 0; n < kPatchCount; ++n) {
    if (tvx[n * 42] == 0) {
      std::fill_n(tvx.begin() + n * 42, 42, 0);
      continue;
    }
    SetGeneratedName(named, n);
    std::memcpy(tvx.data() + n * 42, named.names[n].data(), kNameLength);
  }
  return tvx;
}

TEST(RoundTripProperty, SysExFormsKeepEveryRecord) {
  std::mt19937 random(20261220);
  for (int b = 0; b < kBanks; ++b) {
    SCOPED_TRACE("bank " + std::to_string(b));
    Bytes tvx = WriteTvx(RandomBank(random, RecordBits::kLowFour));
    PatchBankData bank = FromTvx(tvx);
    std::string error;

    Bytes syx;
    ASSERT_EQ(WriteSyx(bank, AllPatches(), syx, error), 0) << error;
    PatchSet holding;
    for (int n = 0; n < kPatchCount; ++n) holding[n] = tvx[n * 42] != 0;
    ASSERT_EQ(syx.size(), 37 * holding.count());
    PatchBankData from_syx{};
    ReadReport report = ReadSyx(syx, from_syx);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(report.held, holding);
    EXPECT_EQ(WriteTvx(from_syx), WithGeneratedNames(tvx));

    Bytes mid;
    ASSERT_EQ(WriteMid(bank, AllPatches(), mid, error), 0) << error;
    PatchBankData from_mid{};
    report = ReadMid(mid, from_mid);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(WriteTvx(from_mid), WithGeneratedNames(tvx));
  }
}

TEST(RoundTripProperty, JsonKeepsEveryByte) {
  std::mt19937 random(1306);
  for (int b = 0; b < kBanks; ++b) {
    SCOPED_TRACE("bank " + std::to_string(b));
    // Any record byte: bits 4 to 7 travel in record_bytes.
    Bytes tvx = WriteTvx(RandomBank(random, RecordBits::kAnyByte));
    std::string json = WriteJson(FromTvx(tvx));
    for (char ch : json) ASSERT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << int(ch);
    PatchBankData from_json{};
    ReadReport report =
        ReadJson({reinterpret_cast<const uint8_t*>(json.data()), json.size()}, from_json);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(WriteTvx(from_json), tvx);
    EXPECT_EQ(WriteJson(from_json), json);
  }
}

TEST(RoundTripProperty, SomeProgramsOnly) {
  std::mt19937 random(77);
  for (int b = 0; b < 50; ++b) {
    PatchBankData bank = RandomBank(random, RecordBits::kLowFour);
    bank.names[42][0] = 'x';
    PatchSet programs;
    for (int n = 0; n < kPatchCount; ++n)
      if (random() % 3 == 0) programs.set(n);
    programs.set(42);
    PatchSet written = programs;  // the given programs that hold data
    for (int n = 0; n < kPatchCount; ++n)
      if (bank.names[n][0] == '\0') written.reset(n);
    std::string error;
    Bytes syx, mid;
    ASSERT_EQ(WriteSyx(bank, programs, syx, error), 0);
    ASSERT_EQ(WriteMid(bank, programs, mid, error), 0);
    for (const Bytes* file : {&syx, &mid}) {
      PatchBankData read{};
      ReadReport report = file == &syx ? ReadSyx(*file, read) : ReadMid(*file, read);
      ASSERT_TRUE(report.ok()) << report.error;
      EXPECT_EQ(report.held, written);
      for (int n = 0; n < kPatchCount; ++n)
        EXPECT_EQ(read.records[n], written[n] ? bank.records[n] : PatchRecord{}) << n;
    }
  }
}

}  // namespace
