#include "screens/print/print_pages.h"

#include "screens/common/messages.h"
#include "print/printer_output.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

bool EscapePressed() { return ui::TakeTypedKey(key::kEsc); }

}  // namespace

void PrintPages(const PrintingLines& lines, int first, int last, void (*page)(int)) {
  ui::MoveCursor(lines.row, lines.prompt_column);
  ui::PrintFormatted("\aSet Up Your Printer.  Hit Any Key When Ready...");
  ui::DiscardPendingKeys();
  if (ui::ReadKey() == key::kEsc) return;

  ui::MoveCursor(lines.row, 0);
  ui::ClearToEndOfLine();
  ui::SetTextAttribute(ui::kAttrBlinking);
  ui::MoveCursor(lines.row, lines.busy_column);
  ui::PrintAtCursor(lines.busy_text);
  ui::SetTextAttribute(ui::kAttrText);

  ui::Refresh();  // shown now: a printer may keep the run waiting long before a key wait comes

  printer::PrintingRun run(EscapePressed);
  for (int i = first; i <= last && run.ok(); ++i) page(i);
  ui::Refresh();  // the screen stays current while the spooler takes the job
  if (run.End() != 0) ShowMessage(kMessageCannotOpenPrinter);
}
