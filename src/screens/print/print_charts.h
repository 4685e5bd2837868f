#pragma once
// The main menu's Charts entry: blank patch charts.
void PrintCharts();
