#include "screens/library/first_use.h"

#include <cstdint>
#include <ctime>

#include "midi/bank_transfer.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

constexpr const char* kFirstUse[] = {
    "",
    "  This library holds no sounds yet. Fill it in one of these ways:",
    "",
    "  Ctrl-R     receive the instrument's 100 programs here (with --midi sim,",
    "             the simulator's demo bank)",
    "",
    "  From a shell:",
    "    tulvex-library import FOLDER   banks, SysEx and MIDI files, archives",
    "    tulvex-library receive         the instrument's 100 programs",
    "",
    "  F1 tells every key of the browser; F10 leaves it.",
};

}  // namespace

void DrawFirstUse(const BrowserLayout& layout) {
  const int last = layout.status_row - 1;
  int row = kListRow;
  for (const char* line : kFirstUse) {
    if (row > last) break;
    std::string text = line;
    text.resize(static_cast<size_t>(layout.columns), ' ');
    ui::PrintAt(row++, 0, ui::kAttrText, text);
  }
  for (; row <= last; ++row)
    ui::PrintAt(row, 0, ui::kAttrText, std::string(static_cast<size_t>(layout.columns), ' '));
}

std::string ReceiveIntoLibrary(library::Library& library, const BrowserLayout& layout) {
  PatchBankData bank{};
  TransferResult result = ReceivePrograms(bank, [&](int program) {
    std::string text = "Receiving program " + std::to_string(program + 1) + " of 100";
    text.resize(static_cast<size_t>(layout.columns), ' ');
    ui::PrintAt(layout.status_row, 0, ui::kAttrEntry, text);
    ui::Refresh();
  });
  if (!result.Succeeded()) return DescribeTransferFailure(result);
  std::string problem;
  int snapshot = library.AddSnapshot(bank, static_cast<int64_t>(std::time(nullptr)), problem);
  if (snapshot == 0) return problem;
  return "Received 100 programs as snapshot " + std::to_string(snapshot);
}
