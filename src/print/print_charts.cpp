#include "print/print_charts.h"

void PrintCharts() {}
