#include "screens/library/browser_view.h"

#include <cstdio>

#include "screens/library/browser_layout.h"
#include "screens/library/sound_pane.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

constexpr const char* kTitle = "<<< Tulvex Library >>>";
constexpr const char* kKeyLine =
    "F1=Help F2=Tag F3=Fav F4=Hide F5=Like F6=Dupes F7=Export F8=Send F10=Quit";
constexpr const char* kStatusKeys = "Enter/F9 Hear  Tab Mark  Esc Clear";
constexpr char kMarkSign = '\xFE';       // a small square
constexpr char kFavouriteSign = '\x03';  // a heart
constexpr char kHiddenSign = '-';
constexpr char kSeparator = '\xB3';

std::string Fit(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  text.resize(width, ' ');
  return text;
}

void DrawSearchLine(const BrowserList& list) {
  ui::PrintAt(kSearchRow, 0, ui::kAttrText, "Search:");
  int width = kInsideColumns - kSearchColumn;
  // A long query shows its end, where the typing is.
  std::string shown = list.query();
  if (static_cast<int>(shown.size()) >= width) shown = shown.substr(shown.size() - static_cast<size_t>(width - 1));
  ui::PrintAt(kSearchRow, kSearchColumn, ui::kAttrEntry, Fit(shown, static_cast<size_t>(width)));
  ui::MoveCursor(kSearchRow, kSearchColumn + static_cast<int>(shown.size()));
}

void DrawList(const BrowserList& list) {
  ui::PrintAt(kHeaderRow, 0, ui::kAttrTitle, Fit("  Id       Name       Tags        Seen", kListWidth));
  const auto& rows = list.rows();
  for (int line = 0; line < kListRows; ++line) {
    size_t index = static_cast<size_t>(list.top() + line);
    std::string text(static_cast<size_t>(kListWidth), ' ');
    int attribute = ui::kAttrText;
    if (index < rows.size()) {
      text = ListLine(rows[index], list.IsMarked(rows[index].id));
      if (static_cast<int>(index) == list.bar()) attribute = ui::kAttrBar;
    }
    ui::PrintAt(kListRow + line, 0, attribute, text);
  }
  for (int row = kHeaderRow; row < kNamesRow; ++row)
    ui::PrintAt(row, kListWidth, ui::kAttrFrameBorder, std::string(1, kSeparator));
}

void DrawPaneHeader(const std::optional<library::SoundDetail>& detail) {
  std::string header;
  if (detail) {
    const library::SoundRow& sound = detail->sound;
    header = " " + sound.short_id + "  " + sound.name;
    if (sound.favourite) header += "  favourite";
    if (sound.hidden) header += "  hidden";
  }
  ui::PrintAt(kHeaderRow, kPaneColumn, ui::kAttrTitle,
              Fit(header, static_cast<size_t>(kInsideColumns - kPaneColumn)));
}

std::string Counts(const BrowserList& list) {
  char text[96];
  std::snprintf(text, sizeof text, "%lld sounds  %zu%s listed  %zu marked",
                static_cast<long long>(list.library_sounds()), list.rows().size(),
                list.more() ? "+" : "", list.marked().size());
  return text;
}

void DrawStatus(const BrowserList& list, const std::string& notice) {
  std::string keys = kStatusKeys;
  int keys_column = kInsideColumns - static_cast<int>(keys.size());
  if (!list.error().empty()) {
    ui::PrintAt(kStatusRow, 0, ui::kAttrEntry, Fit(list.error(), kInsideColumns));
    return;
  }
  if (!notice.empty()) {
    ui::PrintAt(kStatusRow, 0, ui::kAttrEntry, Fit(notice, kInsideColumns));
    return;
  }
  ui::PrintAt(kStatusRow, 0, ui::kAttrText, Fit(Counts(list), static_cast<size_t>(keys_column)));
  ui::PrintAt(kStatusRow, keys_column, ui::kAttrTitle, keys);
}

}  // namespace

std::string ListLine(const library::SoundRow& row, bool marked) {
  std::string line;
  line += marked ? kMarkSign : ' ';
  line += row.favourite ? kFavouriteSign : row.hidden ? kHiddenSign : ' ';
  line += Fit(row.short_id, 8) + " ";
  line += Fit(row.name, 10) + " ";
  std::string tags;
  for (const std::string& tag : row.tags) tags += (tags.empty() ? "" : ",") + tag;
  line += Fit(tags, 11) + " ";
  char seen[16];
  std::snprintf(seen, sizeof seen, "%3d", std::min(row.sightings, 999));
  line += seen;
  return Fit(line, kListWidth);
}

void OpenBrowserWindow() {
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, ui::kAttrFrameBorder, ui::kAttrText);
  ui::TitleWindow(kTitle, ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintOnBorder(kKeyLine, ui::kBorderBottom, 2, ui::kAttrTitle);
}

void DrawBrowser(const BrowserList& list, const std::optional<library::SoundDetail>& detail,
                 const std::string& notice) {
  DrawList(list);
  DrawPaneHeader(detail);
  DrawSoundPane(detail);
  DrawStatus(list, notice);
  DrawSearchLine(list);
}
