// The patch chart page, blank and filled in, byte for byte.
#include <gtest/gtest.h>

#include <cstring>

#include "bank/field_conversion.h"
#include "print/patch_chart.h"
#include "print/printer_output.h"
#include "support/print_test_support.h"
#include "support/captured_printer.h"

namespace {

using print_test::BlankChart;
using print_test::LineOffset;

// Checks the patch chart pages by sending them to a CapturedPrinter and comparing the captured
// bytes with a chart built by the test support code. SetUp clears the bank and hands the capturing
// printer to SetPrinterDestination, keeping only a borrowed pointer that must not be used once
// TearDown has replaced the destination. Each test prints inside a PrintingRun and ends it before
// reading the bytes, because output may be held back until then. The name on a filled chart comes
// from PatchBank, but its values come from ParameterValues, which SetUp leaves alone, so a test
// must fill or unpack them before printing.
class PatchChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PatchBank = PatchBankData{};
    auto owned = std::make_unique<CapturedPrinter>();
    captured = owned.get();
    SetPrinterDestination(std::move(owned));
  }
  void TearDown() override { SetPrinterDestination(nullptr); }
  CapturedPrinter* captured = nullptr;
};

TEST_F(PatchChartTest, BlankChartMatchesTheFixture) {
  // 60 lines of 82 bytes (80 columns plus CR and LF) and 3 bytes outside them make 4923; a damaged
  // fixture fails here before it is compared.
  ASSERT_EQ(BlankChart().size(), 2u + 60u * 82u + 1u);
  printer::PrintingRun run;
  EXPECT_EQ(PrintBlankChart(), 0);
  EXPECT_EQ(run.End(), 0);
  EXPECT_EQ(captured->bytes(), BlankChart());
}

TEST_F(PatchChartTest, FilledChartForKnownValuesAndAShortName) {
  // Record bytes that give: parameter 17 = 127, parameter 34 = 15, parameter 5 = 1, all else 0.
  PatchRecord& record = PatchBank.records[7];
  record[0] = 15;
  record[1] = 7;
  record[17] = 14;
  record[18] = 1;
  record[31] = 8;
  // A short name; what lies after its NUL is not printed.
  std::memcpy(PatchBank.names[7].data(), "Pad\0xyzxyz", 11);
  // The chart prints ParameterValues, so the record bytes set above have no effect on it until
  // they are unpacked.
  UnpackPatch(7);

  printer::PrintingRun run;
  EXPECT_EQ(PrintFilledChart(7), 0);
  EXPECT_EQ(run.End(), 0);
  const std::string chart = captured->bytes();

  std::array<int, 38> values{};
  // Parameters are numbered from 1 and the array from 0, hence the - 1.
  values[17 - 1] = 127;
  values[34 - 1] = 15;
  values[5 - 1] = 1;
  EXPECT_EQ(chart, print_test::FilledChart("Pad       ", values, print_test::kValueLines));

  // The lines the page layout spells out, as they must stand on paper.
  auto line = [&](int n) { return chart.substr(LineOffset(n), 82); };
  EXPECT_EQ(line(3),
            "        |                       Patch Name: Pad                                |\r\n");
  EXPECT_EQ(line(8),
            "        |            Poly Mod Filter Envelope Amount           0               |\r\n");
  EXPECT_EQ(line(13),
            "        |            Unison                                    1               |\r\n");
  EXPECT_EQ(line(27),
            "        |            OSC A Pulse Width                       127               |\r\n");
  EXPECT_EQ(line(48),
            "        |            Filter EG Release                        15               |\r\n");
  EXPECT_EQ(line(53),
            "        |            Amplitude EG Release                      0               |\r\n");
}

TEST_F(PatchChartTest, FullNameAndValuesAboveTheRanges) {
  std::memcpy(PatchBank.names[0].data(), "TenLetters", 11);
  // Gives 255 down to 218, all beyond 127, so a value read as signed or clamped to its parameter's
  // range would print differently. No UnpackPatch may follow, as it would overwrite them.
  for (int p = 0; p < 38; ++p) ParameterValues[p] = static_cast<uint8_t>(255 - p);
  printer::PrintingRun run;
  PrintFilledChart(0);
  run.End();
  std::array<int, 38> values{};
  for (int p = 0; p < 38; ++p) values[p] = 255 - p;
  EXPECT_EQ(captured->bytes(), print_test::FilledChart("TenLetters", values, print_test::kValueLines));
}

}  // namespace
