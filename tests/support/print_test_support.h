#pragma once
// Shared by the printing tests: a scratch directory, a file destination in it, the blank chart
// fixture, and the bank put back to its start-up state.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bank/parameter_table.h"
#include "bank/patch_bank.h"
#include "print/destinations/file_printer.h"
#include "print/destinations/printer_destination.h"
#include "print/printer_output.h"
#include "support/headless_fixture.h"

namespace print_test {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One blank chart exactly as it must reach the printer, checked by eye against the page layout.
inline const std::string& BlankChart() {
  static const std::string chart =
      ReadWholeFile(std::filesystem::path(TULVEX_SOURCE_DIR) / "tests/print/fixtures/blank_chart.prn");
  return chart;
}

// Offset of the first character of chart line `line` (1 to 60) in one chart's bytes.
constexpr size_t LineOffset(int line) { return 2 + static_cast<size_t>(line - 1) * 82; }

// The blank chart with the name cells put into line 3 and `values[p - 1]` into the box of
// parameter p's value line (`value_lines[p - 1]` is its line number).
inline std::string FilledChart(const std::string& name_cells, const std::array<int, 38>& values,
                               const std::array<int, 38>& value_lines) {
  std::string chart = BlankChart();
  chart.replace(LineOffset(3) + 44, 10, name_cells);
  for (int p = 1; p <= 38; ++p) {
    char field[8];
    std::snprintf(field, sizeof field, " %3d ", values[p - 1]);
    size_t box = LineOffset(value_lines[p - 1]) + 60;
    EXPECT_EQ(chart.substr(box, 5), "[   ]") << "parameter " << p;
    chart.replace(box, 5, field);
  }
  return chart;
}

// The line of each parameter's value, as the page layout lists them.
constexpr std::array<int, 38> kValueLines = {
    8,  9,  10, 11,                  // poly mod
    13,                              // unison
    15, 16, 17, 18, 19, 20,          // LFO
    22, 23, 24, 25, 26, 27,          // oscillator A
    29, 30, 31, 32, 33, 34,          // oscillator B
    36, 37,                          // mixer, glide
    39, 40, 41, 42, 43,              // filter
    45, 46, 47, 48,                  // filter envelope
    50, 51, 52, 53,                  // amplifier envelope
};

class PrintTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    PatchBank = PatchBankData{};
    ParameterValues = {};
    char pattern[] = "/tmp/tulvex-print-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    output = scratch / "out.prn";
    SetPrinterDestination(std::make_unique<FilePrinter>(output.string()));
  }
  void TearDown() override {
    SetPrinterDestination(nullptr);
    printer::SetPrinterStallLimit(printer::kPrinterStallMilliseconds);
    std::error_code ignored;
    std::filesystem::permissions(scratch, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(scratch, ignored);
    HeadlessTest::TearDown();
  }

  std::string Printed() const { return ReadWholeFile(output); }
  bool NothingPrinted() const { return !std::filesystem::exists(output); }

  std::filesystem::path scratch;
  std::filesystem::path output;
};

}  // namespace print_test
