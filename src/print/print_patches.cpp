/*
 * Runs the screen that prints a range of patches from the current bank. It shows the names, reads
 * the two ends of the range, waits for a key, and prints the charts within one PrintingRun, so the
 * range is a single job. Every way out before that key leaves the printer untouched.
 */
#include "print/print_patches.h"

#include "app/bank_name_list.h"
#include "app/messages.h"
#include "app/screen_frame.h"
#include "bank/field_conversion.h"
#include "print/patch_chart.h"
#include "print/printer_output.h"
#include "ui/kit.h"

void PrintPatches() {
  auto saved = OpenScreenFrame("<<< Print Patches From The Current Bank >>>", 26,
                               "[ F1 - Help ]  [ Esc - Exit ]");
  BankNameList();
  ui::ShowCursor();
  ui::PrintAt(21, 23, 31, "Print Patches From  [  ]  To  [  ]");
  ui::SetTextAttribute(79);
  char entry[3];
  ui::MoveCursor(21, 44);
  if (ui::ReadString(entry, 2) != 0) return LeaveScreen(std::move(saved), 0);
  // Converted before the second prompt, which reuses the same entry buffer.
  int from = CheckPatchNumber(ui::NumberFromField(entry));
  // Patches run from 0 to 99, so 100 cannot be one and serves here as the signal to leave.
  if (from == 100) return LeaveScreen(std::move(saved), 0);
  ui::MoveCursor(21, 54);
  if (ui::ReadString(entry, 2) != 0) return LeaveScreen(std::move(saved), 0);
  ui::SetTextAttribute(31);
  int to = CheckPatchNumber(ui::NumberFromField(entry));
  if (to == 100) return LeaveScreen(std::move(saved), 0);

  ui::MoveCursor(21, 0);
  ui::ClearToEndOfLine();
  ui::MoveCursor(21, 16);
  ui::PrintFormatted("\aSet Up Your Printer.  Hit Any Key When Ready...");
  ui::WaitKey();  // every key, Esc too, starts the printing

  ui::MoveCursor(21, 0);
  ui::ClearToEndOfLine();
  ui::SetTextAttribute(159);
  ui::MoveCursor(21, 28);
  ui::PrintAtCursor("Printing Your Patches...");
  ui::SetTextAttribute(31);

  // From greater than To passes the prompt and prints nothing.
  printer::PrintingRun run;
  // Both ends are included: 5 to 8 prints four charts, 12 to 12 prints one.
  for (int n = from; n <= to && run.ok(); ++n) {
    UnpackPatch(n);
    PrintFilledChart(n);
  }
  ui::Refresh();  // the screen stays current while the spooler takes the job
  // End also reports a failure that shows only when the destination closes, so it must come before
  // the screen is left.
  if (run.End() != 0) ShowMessage(kMessageCannotOpenPrinter);
  LeaveScreen(std::move(saved), 0);
}
