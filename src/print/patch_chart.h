#pragma once
// The patch chart page: an empty line, 60 framed lines of 80 characters, a form feed.
#include "bank/parameter_table.h"
#include "bank/patch_bank.h"

constexpr int kChartLines = 60;
constexpr int kChartWidth = 80;

// The chart line (1 to 60) as it stands on a blank chart, 80 characters and a NUL
// (`line_text` holds 81 bytes); value fields show as the box "[   ]".
void BlankChartLine(int line, char* line_text);
// The parameter (1 to 38) whose value line `line` is, or 0 for any other line.
int ChartLineParameter(int line);

// Prints one blank chart; 0, or -1 once the printing run has failed.
int PrintBlankChart();
// Prints the chart filled in with a patch's name and its 38 values; 0, or -1 once the printing
// run has failed.
int PrintFilledChart(const PatchName& name, const ParameterSet& values);
// Prints the filled chart of patch n (0 to 99) of the bank: its name and its record's values.
int PrintPatchChart(const PatchBankData& bank, int n);
