#pragma once
// The patch chart page: an empty line, 60 framed lines of 80 characters, a form feed.

constexpr int kChartLines = 60;
constexpr int kChartWidth = 80;

// The chart line (1 to 60) as it stands on a blank chart, 80 characters and a NUL
// (`line_text` holds 81 bytes); value fields show as the box "[   ]".
void BlankChartLine(int line, char* line_text);
// The parameter (1 to 38) whose value line `line` is, or 0 for any other line.
int ChartLineParameter(int line);

// Prints one blank chart; 0, or -1 once the printing run has failed.
int PrintBlankChart();
// Prints the chart of patch n filled in with its name and the current ParameterValues (the
// caller unpacks the patch first); 0, or -1 once the printing run has failed.
int PrintFilledChart(int n);
