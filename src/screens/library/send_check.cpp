#include "screens/library/send_check.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "screens/common/screen_frame.h"
#include "screens/library/browser_prompts.h"
#include "system/date_text.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

// One program in the preview: " 50 1a2b3c4d BRASS 1   ".
constexpr int kCellWidth = 23;
constexpr int kCellsAcross = 3;
constexpr const char* kSnapshotHint = "S: Take A Snapshot Of The Instrument First";

// What each program of the range held at the newest snapshot: the heading and one cell each.
struct Preview {
  std::string heading;
  std::vector<std::string> cells;  // none when no snapshot knows
};

Preview ReadPreview(library::Library& library, int first, int count, const std::string& range) {
  std::string error;
  std::vector<library::SnapshotInfo> snapshots = library.Snapshots(error);
  if (!error.empty()) return {range + ": unknown: " + error, {}};
  if (snapshots.empty()) return {range + ": unknown: no snapshot", {}};
  const library::SnapshotInfo& newest = snapshots.back();
  Preview preview{range + ", By Snapshot " + std::to_string(newest.id) + " Of " +
                      sys::DateText(newest.taken) + ":",
                  {}};
  for (int program = first; program < first + count; ++program) {
    std::optional<library::HistoryEntry> held;
    std::vector<library::HistoryEntry> history = library.History(program, error);
    if (!error.empty()) return {range + ": unknown: " + error, {}};
    for (const library::HistoryEntry& entry : history)
      if (entry.snapshot == newest.id) held = entry;
    char cell[64];
    if (held)
      std::snprintf(cell, sizeof cell, "%3d %-8s %-10.10s", program, held->short_id.c_str(),
                    held->name.c_str());
    else
      std::snprintf(cell, sizeof cell, "%3d unknown", program);
    preview.cells.push_back(cell);
  }
  return preview;
}

// The program under way, on the progress box's second line.
void ShowProgram(int program) {
  char text[32];
  std::snprintf(text, sizeof text, "Program %d", program);
  ui::PrintCentred(1, ui::kAttrText, text);
  ui::Refresh();
}

// All 100 programs received into the library as its newest snapshot; an error box otherwise.
void TakeSnapshot(library::Library& library) {
  PatchBankData bank{};
  OpenProgressBox("[ Snapshot ]", "Receiving Programs...");
  TransferResult result = ReceivePrograms(bank, ShowProgram);
  ui::CloseWindow();
  if (!result.Succeeded()) {
    ui::ShowErrorBox(DescribeTransferFailure(result).substr(0, 70));
    return;
  }
  std::string problem;
  if (library.AddSnapshot(bank, static_cast<int64_t>(std::time(nullptr)), problem) == 0)
    ui::ShowErrorBox(problem.substr(0, 70));
}

// The preview box, the question on its last line and the cursor after it; 'Y', 'N' or 'S'.
int AskAboutPreview(const Preview& preview, std::string_view question) {
  int width = std::max<int>({static_cast<int>(question.size()) + 7,
                             static_cast<int>(preview.heading.size()) + 2,
                             kCellWidth * kCellsAcross + 2});
  width = std::min(width, ui::ScreenColumns() - 6);
  // The cells in columns, as many rows as the screen leaves; the last cell says how many more.
  int most_rows = std::max(1, ui::ScreenRows() - 12);
  int cells = static_cast<int>(preview.cells.size());
  int rows = std::min(most_rows, (cells + kCellsAcross - 1) / kCellsAcross);
  int shown = std::min(cells, rows * kCellsAcross);
  if (shown < cells) --shown;
  int inside = 1 + rows + 2 + 1;  // heading, cells, a blank and the hint, the question
  const int top = std::max(0, (ui::ScreenRows() - inside - 2) / 2);
  const int left = (ui::ScreenColumns() - (width + 2)) / 2;
  ui::OpenWindow(top, left, top + inside + 1, left + width + 1, ui::kBorderSingle, ui::kAttrTitle,
                 ui::kAttrEntry);
  ShadowOnOpen();
  ui::TitleWindow("[ Send ]", ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintAt(0, 1, ui::kAttrTitle, preview.heading.substr(0, static_cast<size_t>(width - 2)));
  for (int i = 0; i < shown; ++i)
    ui::PrintAt(1 + i % std::max(rows, 1), 1 + (i / std::max(rows, 1)) * kCellWidth, ui::kAttrEntry,
                preview.cells[static_cast<size_t>(i)]);
  if (shown < cells)
    ui::PrintAt(rows, 1 + (kCellsAcross - 1) * kCellWidth, ui::kAttrEntry,
                "... " + std::to_string(cells - shown) + " more");
  ui::PrintAt(inside - 2, 1, ui::kAttrEntry, kSnapshotHint);
  ui::PrintAt(inside - 1, 1, ui::kAttrTitle, question);
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(inside - 1, 2 + static_cast<int>(question.size()));
  ui::ShowCursor();
  int answer = 0;
  while (answer == 0) {
    int code = ui::ReadKey();
    int ch = key::CharacterOf(code);
    if (ch == 'Y' || ch == 'y') answer = 'Y';
    if (ch == 'N' || ch == 'n' || code == key::kEnter || code == key::kEsc) answer = 'N';
    if (ch == 'S' || ch == 's') answer = 'S';
  }
  ui::CloseWindow();
  return answer;
}

}  // namespace

bool ConfirmOverwrite(library::Library& library, int first, int count, std::string_view question) {
  std::string range = count == 1 ? "Program " + std::to_string(first) + " Now Holds"
                                 : "Programs " + std::to_string(first) + "-" +
                                       std::to_string(first + count - 1) + " Now Hold";
  for (;;) {
    int answer = AskAboutPreview(ReadPreview(library, first, count, range), question);
    if (answer != 'S') return answer == 'Y';
    TakeSnapshot(library);
  }
}

ReadBackResult CheckSentPrograms(const PatchBankData& bank, std::span<const ProgramSlot> slots) {
  OpenProgressBox("[ Send ]", "Checking Programs...");
  ReadBackResult result = ReadBackPrograms(bank, slots, ShowProgram);
  ui::CloseWindow();
  return result;
}
