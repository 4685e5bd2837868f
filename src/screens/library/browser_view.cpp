#include "screens/library/browser_view.h"

#include <algorithm>
#include <cstdio>

#include "library/sound_id.h"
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

// The ids are as long as the library needs to tell its sounds apart (all of one length): a
// longer one takes its extra width from the tags.
size_t IdWidth(const library::SoundRow& row) { return std::max<size_t>(library::kShortIdDigits, row.short_id.size()); }

size_t TagsWidth(const BrowserLayout& layout, size_t id_width) {
  const int extra = static_cast<int>(id_width) - library::kShortIdDigits;
  return static_cast<size_t>(std::max(1, layout.tags_width - extra));
}

void DrawSearchLine(const BrowserLayout& layout, const BrowserList& list) {
  ui::PrintAt(kSearchRow, 0, ui::kAttrText, "Search:");
  int width = layout.columns - kSearchColumn;
  // A long query shows its end, where the typing is.
  std::string shown = list.query();
  if (static_cast<int>(shown.size()) >= width) shown = shown.substr(shown.size() - static_cast<size_t>(width - 1));
  ui::PrintAt(kSearchRow, kSearchColumn, ui::kAttrEntry, Fit(shown, static_cast<size_t>(width)));
  ui::MoveCursor(kSearchRow, kSearchColumn + static_cast<int>(shown.size()));
}

void DrawList(const BrowserLayout& layout, const BrowserList& list) {
  const size_t id_width = list.rows().empty() ? size_t{library::kShortIdDigits} : IdWidth(list.rows().front());
  const size_t tags_width = TagsWidth(layout, id_width);
  const std::string header = "  " + Fit("Id", id_width + 1) + Fit("Name", static_cast<size_t>(layout.name_width + 1)) +
                             Fit("Tags", tags_width + 1) + "Seen";
  ui::PrintAt(kHeaderRow, 0, ui::kAttrTitle, Fit(header, static_cast<size_t>(layout.list_width)));
  const auto& rows = list.rows();
  for (int line = 0; line < layout.list_rows; ++line) {
    size_t index = static_cast<size_t>(list.top() + line);
    std::string text(static_cast<size_t>(layout.list_width), ' ');
    int attribute = ui::kAttrText;
    if (index < rows.size()) {
      text = ListLine(layout, rows[index], list.IsMarked(rows[index].id));
      if (static_cast<int>(index) == list.bar()) attribute = ui::kAttrBar;
    }
    ui::PrintAt(kListRow + line, 0, attribute, text);
  }
  for (int row = kHeaderRow; row < layout.names_row; ++row)
    ui::PrintAt(row, layout.list_width, ui::kAttrFrameBorder, std::string(1, kSeparator));
}

void DrawPaneHeader(const BrowserLayout& layout, const std::optional<library::SoundDetail>& detail) {
  std::string header;
  if (detail) {
    const library::SoundRow& sound = detail->sound;
    header = " " + sound.short_id + "  " + sound.name;
    if (sound.favourite) header += "  favourite";
    if (sound.hidden) header += "  hidden";
  }
  ui::PrintAt(kHeaderRow, layout.pane_column, ui::kAttrTitle,
              Fit(header, static_cast<size_t>(layout.columns - layout.pane_column)));
}

std::string Counts(const BrowserList& list) {
  char text[128];
  int length = std::snprintf(text, sizeof text, "%lld sounds  %zu%s listed  %zu marked",
                             static_cast<long long>(list.library_sounds()), list.rows().size(),
                             list.more() ? "+" : "", list.marked().size());
  if (list.marked_off_list() > 0 && length > 0 && length < static_cast<int>(sizeof text))
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), " (%d not listed)",
                  list.marked_off_list());
  return text;
}

void DrawStatus(const BrowserLayout& layout, const BrowserList& list, const std::string& notice) {
  std::string keys = kStatusKeys;
  const size_t width = static_cast<size_t>(layout.columns);
  int keys_column = layout.columns - static_cast<int>(keys.size());
  if (!list.error().empty()) {
    ui::PrintAt(layout.status_row, 0, ui::kAttrEntry, Fit(list.error(), width));
    return;
  }
  if (!notice.empty()) {
    ui::PrintAt(layout.status_row, 0, ui::kAttrEntry, Fit(notice, width));
    return;
  }
  // The counts come first: the keys give way when they do not leave room for them.
  const std::string counts = Counts(list);
  if (static_cast<int>(counts.size()) >= keys_column) {
    ui::PrintAt(layout.status_row, 0, ui::kAttrText, Fit(counts, width));
    return;
  }
  ui::PrintAt(layout.status_row, 0, ui::kAttrText, Fit(counts, static_cast<size_t>(keys_column)));
  ui::PrintAt(layout.status_row, keys_column, ui::kAttrTitle, keys);
}

}  // namespace

std::string ListLine(const BrowserLayout& layout, const library::SoundRow& row, bool marked) {
  std::string line;
  line += marked ? kMarkSign : ' ';
  line += row.favourite ? kFavouriteSign : row.hidden ? kHiddenSign : ' ';
  const size_t id_width = IdWidth(row);
  line += Fit(row.short_id, id_width) + " ";
  line += Fit(row.name, static_cast<size_t>(layout.name_width)) + " ";
  std::string tags;
  for (const std::string& tag : row.tags) tags += (tags.empty() ? "" : ",") + tag;
  line += Fit(tags, TagsWidth(layout, id_width)) + " ";
  char seen[16];
  std::snprintf(seen, sizeof seen, "%3d", std::min(row.sightings, 999));
  line += seen;
  return Fit(line, static_cast<size_t>(layout.list_width));
}

BrowserLayout OpenBrowserWindow() {
  ui::OpenWindow(0, 0, ui::ScreenRows() - 1, ui::ScreenColumns() - 1, ui::kBorderDoubleSides, ui::kAttrFrameBorder, ui::kAttrText);
  ui::TitleWindow(kTitle, ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintOnBorder(kKeyLine, ui::kBorderBottom, 2, ui::kAttrTitle);
  return LayOutBrowser(ui::WindowRows(), ui::WindowColumns());
}

void DrawBrowser(const BrowserLayout& layout, const BrowserList& list,
                 const std::optional<library::SoundDetail>& detail, const std::string& notice) {
  DrawList(layout, list);
  DrawPaneHeader(layout, detail);
  DrawSoundPane(layout, detail);
  DrawStatus(layout, list, notice);
  DrawSearchLine(layout, list);
}
