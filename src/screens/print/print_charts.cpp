#include "screens/print/print_charts.h"

#include "screens/common/screen_frame.h"
#include "print/patch_chart.h"
#include "screens/print/print_pages.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

// Chart i, its number counting on the screen (shown before the chart goes out, so that a
// printer that keeps the run waiting shows which chart it holds).
void PrintNumberedChart(int i) {
  ui::MoveCursor(13, 37);
  ui::PrintFormatted("%2d", i);
  ui::Refresh();
  PrintBlankChart();
}

}  // namespace

void PrintCharts() {
  auto saved = OpenScreenFrame("<<< Print Blank Patch Charts >>>", 24,
                               "[ F1 - Help ]  [ Esc / 0 - Exit ]");
  ui::PrintAt(11, 16, ui::kAttrText, "Enter The Number Of Charts to Print (1 - 99): [  ]");
  ui::PrintAt(11, 63, ui::kAttrEntry, "  ");
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(11, 63);
  ui::ShowCursor();
  char entry[3];
  int escaped = ui::ReadString(entry, 2);
  ui::SetTextAttribute(ui::kAttrText);
  if (escaped != 0) return LeaveScreen(std::move(saved), 0);
  int count = ui::NumberFromField(entry);
  if (count == 0) return LeaveScreen(std::move(saved), 0);

  ui::ClearWindow(ui::TextAttribute());
  // A negative count passes the prompt and prints nothing.
  PrintPages({11, 17, 24, "Printing Your Patch Chart(s)..."}, 1, count, PrintNumberedChart);
  LeaveScreen(std::move(saved), 0);
}
