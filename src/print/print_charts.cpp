/*
 * Runs the screen that prints blank charts: it asks for a count, waits for a key while the printer
 * is set up, and prints all the charts within one PrintingRun, so they form a single job. Leaving
 * at the prompt happens before the run exists and touches no printer.
 */
#include "print/print_charts.h"

#include "app/messages.h"
#include "app/screen_frame.h"
#include "print/patch_chart.h"
#include "print/printer_output.h"
#include "ui/kit.h"

void PrintCharts() {
  auto saved = OpenScreenFrame("<<< Print Blank Patch Charts >>>", 24,
                               "[ F1 - Help ]  [ Esc / 0 - Exit ]");
  ui::PrintAt(11, 16, 31, "Enter The Number Of Charts to Print (1 - 99): [  ]");
  ui::PrintAt(11, 63, 79, "  ");
  ui::SetTextAttribute(79);
  ui::MoveCursor(11, 63);
  ui::ShowCursor();
  char entry[3];
  int escaped = ui::ReadString(entry, 2);
  ui::SetTextAttribute(31);
  if (escaped != 0) return LeaveScreen(std::move(saved), 0);
  int count = ui::NumberFromField(entry);
  if (count == 0) return LeaveScreen(std::move(saved), 0);

  ui::ClearWindow(ui::TextAttribute());
  ui::MoveCursor(11, 17);
  ui::PrintFormatted("\aSet Up Your Printer.  Hit Any Key When Ready...");
  ui::WaitKey();  // every key, Esc too, starts the printing

  ui::MoveCursor(11, 0);
  ui::ClearToEndOfLine();
  ui::SetTextAttribute(159);
  ui::MoveCursor(11, 24);
  ui::PrintAtCursor("Printing Your Patch Chart(s)...");
  ui::SetTextAttribute(31);

  // A negative count passes the prompt and prints nothing.
  printer::PrintingRun run;
  // Checking run.ok() before each chart stops a run of 99 at the first chart that fails.
  for (int i = 1; i <= count && run.ok(); ++i) {
    ui::MoveCursor(13, 37);
    ui::PrintFormatted("%2d", i);
    PrintBlankChart();
  }
  ui::Refresh();  // the screen stays current while the spooler takes the job
  // Ended by hand rather than by the destructor, which would drop the result; closing the
  // destination can still fail after every chart was sent.
  if (run.End() != 0) ShowMessage(kMessageCannotOpenPrinter);
  LeaveScreen(std::move(saved), 0);
}
