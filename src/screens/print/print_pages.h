#pragma once
// What the Charts and Print screens share from the printer prompt on: the prompt, the blinking
// line while the pages go out, the run itself and its failure.

// Where the two screens put their lines: the prompt and the busy line share one row.
struct PrintingLines {
  int row;
  int prompt_column;     // "\aSet Up Your Printer.  Hit Any Key When Ready..."
  int busy_column;
  const char* busy_text;  // shown in ui::kAttrBlinking while the pages go out
};

// Shows the printer prompt at (row, prompt_column) of the active window and waits for a key.
// Esc returns at once without printing; any other key clears the row, shows the busy line and
// prints page(i) for i = first up to last (none when first is greater), one printing run,
// stopping when the run fails. Esc pressed while the pages go out ends the run as failed. A
// failed run shows "Cannot Open Printer!".
void PrintPages(const PrintingLines& lines, int first, int last, void (*page)(int));
