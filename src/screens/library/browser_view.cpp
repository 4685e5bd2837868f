#include "screens/library/browser_view.h"

#include <algorithm>
#include <cstdio>

#include "library/sound_id.h"
#include "screens/library/browser_glyphs.h"
#include "screens/library/browser_layout.h"
#include "screens/library/fitted_text.h"
#include "screens/library/match_highlight.h"
#include "screens/library/sort_cycle.h"
#include "screens/library/sound_pane.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

constexpr const char* kTitle = "<<< Tulvex Library >>>";
constexpr const char* kKeyLine =
    "F1=Help F2=Tag F3=Fav F4=Hide F5=Like F6=Dupes F7=Export F8=Send F10=Quit";
constexpr const char* kStatusKeys = "Enter/F9 Hear  Tab Mark  Esc Clear";

// The ids are as long as the library needs to tell its sounds apart (all of one length): a
// longer one takes its extra width from the tags.
size_t IdWidth(const library::SoundRow& row) { return std::max<size_t>(library::kShortIdDigits, row.short_id.size()); }

size_t TagsWidth(const BrowserLayout& layout, size_t id_width) {
  const int extra = static_cast<int>(id_width) - library::kShortIdDigits;
  return static_cast<size_t>(std::max(1, layout.tags_width - extra));
}

// Where the name and the tags (with the name the search saw the sound as) begin on a list line.
size_t NameColumn(size_t id_width) { return 2 + id_width + 1; }
size_t TagsColumn(const BrowserLayout& layout, size_t id_width) {
  return NameColumn(id_width) + static_cast<size_t>(layout.name_width) + 1;
}

// The tags column's text: the name the words matched, when not the library's, then the tags.
std::string TagsText(const library::SoundRow& row) {
  std::string text = row.seen_as.empty() ? "" : "(" + row.seen_as + ")";
  for (const std::string& tag : row.tags) text += (text.empty() ? "" : text.back() == ')' ? " " : ",") + tag;
  return text;
}

void DrawSearchLine(const BrowserLayout& layout, const SearchLine& line) {
  ui::PrintAt(kSearchRow, 0, ui::kAttrText, "Search:");
  const size_t width = static_cast<size_t>(layout.columns - kSearchColumn);
  // A long query shows the part round the cursor, the cursor's end of it last.
  const std::string& text = line.text();
  size_t first = line.cursor() >= width ? line.cursor() - width + 1 : 0;
  std::string shown = text.substr(first, width);
  shown.resize(width, ' ');
  ui::PrintAt(kSearchRow, kSearchColumn, ui::kAttrEntry, shown);
  ui::MoveCursor(kSearchRow, kSearchColumn + static_cast<int>(line.cursor() - first));
}

// The letters of `text` the search matched, drawn again over the line at `column`.
void DrawMatchedLetters(int row, size_t column, const std::string& text, size_t width,
                        const MatchHighlight& highlight, bool on_bar) {
  std::vector<bool> letters = highlight.Letters(text);
  for (size_t at = 0; at < letters.size() && at < width; ++at)
    if (letters[at])
      ui::PrintAt(row, static_cast<int>(column + at), on_bar ? ui::kAttrMatchedOnBar : ui::kAttrMatchedLetter,
                  std::string(1, text[at]));
}

void DrawList(const BrowserLayout& layout, const BrowserList& list, const MatchHighlight& highlight) {
  const library::SoundRow* first = list.RowAt(list.top());
  const size_t id_width = first == nullptr ? size_t{library::kShortIdDigits} : IdWidth(*first);
  const size_t tags_width = TagsWidth(layout, id_width);
  const std::string header = "  " + Fitted("Id", id_width + 1) + Fitted("Name", static_cast<size_t>(layout.name_width + 1)) +
                             Fitted("Tags", tags_width + 1) + (list.by_likeness() ? "Dist" : "Seen");
  ui::PrintAt(kHeaderRow, 0, ui::kAttrTitle, Fitted(header, static_cast<size_t>(layout.list_width)));
  for (int line = 0; line < layout.list_rows; ++line) {
    const int index = list.top() + line;
    const int row_on_screen = kListRow + line;
    const library::SoundRow* row = list.RowAt(index);
    if (row == nullptr) {
      ui::PrintAt(row_on_screen, 0, ui::kAttrText, std::string(static_cast<size_t>(layout.list_width), ' '));
      continue;
    }
    const bool on_bar = index == list.bar();
    const bool marked = list.IsMarked(row->id);
    ui::PrintAt(row_on_screen, 0, on_bar ? ui::kAttrBar : ui::kAttrText,
                ListLine(layout, *row, marked, list.by_likeness()));
    // The signs in colours of their own, seen where a font lacks their glyphs.
    if (marked) ui::PrintAt(row_on_screen, 0, ui::kAttrEntry, std::string(1, Glyphs().mark));
    if (row->favourite) ui::PrintAt(row_on_screen, 1, ui::kAttrTitle, std::string(1, Glyphs().favourite));
    if (!highlight.empty()) {
      const size_t row_id_width = IdWidth(*row);
      DrawMatchedLetters(row_on_screen, NameColumn(row_id_width), row->name,
                         static_cast<size_t>(layout.name_width), highlight, on_bar);
      if (!row->seen_as.empty())
        DrawMatchedLetters(row_on_screen, TagsColumn(layout, row_id_width) + 1, row->seen_as,
                           TagsWidth(layout, row_id_width) - 2, highlight, on_bar);
    }
  }
  for (int row = kHeaderRow; row < layout.names_row; ++row)
    ui::PrintAt(row, layout.list_width, ui::kAttrFrameBorder, std::string(1, Glyphs().separator));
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
              Fitted(header, static_cast<size_t>(layout.columns - layout.pane_column)));
}

std::string Counts(const BrowserList& list, const SearchLine& line) {
  char text[160];
  int length = std::snprintf(text, sizeof text, "%lld sounds  %lld%s listed  %zu marked",
                             static_cast<long long>(list.library_sounds()), static_cast<long long>(list.listed()),
                             list.within() >= 0 && list.more() ? "+" : "", list.marked().size());
  if (list.marked_off_list() > 0 && length > 0 && length < static_cast<int>(sizeof text))
    length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), " (%d not listed)",
                            list.marked_off_list());
  std::string counts = text;
  if (std::string order = SortShown(line.text()); !order.empty()) counts += "  Sort: " + order;
  return counts;
}

void DrawStatus(const BrowserLayout& layout, const BrowserList& list, const SearchLine& line,
                const std::string& notice) {
  std::string keys = kStatusKeys;
  const size_t width = static_cast<size_t>(layout.columns);
  int keys_column = layout.columns - static_cast<int>(keys.size());
  if (!list.error().empty()) {
    ui::PrintAt(layout.status_row, 0, ui::kAttrEntry, Fitted(list.error(), width));
    return;
  }
  if (!notice.empty()) {
    ui::PrintAt(layout.status_row, 0, ui::kAttrEntry, Fitted(notice, width));
    return;
  }
  // The counts come first: the keys give way when they do not leave room for them.
  const std::string counts = Counts(list, line);
  if (static_cast<int>(counts.size()) >= keys_column) {
    ui::PrintAt(layout.status_row, 0, ui::kAttrText, Fitted(counts, width));
    return;
  }
  ui::PrintAt(layout.status_row, 0, ui::kAttrText, Fitted(counts, static_cast<size_t>(keys_column)));
  ui::PrintAt(layout.status_row, keys_column, ui::kAttrTitle, keys);
}

}  // namespace

std::string ListLine(const BrowserLayout& layout, const library::SoundRow& row, bool marked, bool by_likeness) {
  std::string line;
  line += marked ? Glyphs().mark : ' ';
  line += row.favourite ? Glyphs().favourite : row.hidden ? Glyphs().hidden : ' ';
  const size_t id_width = IdWidth(row);
  line += Fitted(row.short_id, id_width) + " ";
  line += Fitted(row.name, static_cast<size_t>(layout.name_width)) + " ";
  line += Fitted(TagsText(row), TagsWidth(layout, id_width)) + " ";
  char last[16];
  if (by_likeness) std::snprintf(last, sizeof last, "%4.1f", std::min(row.distance, 99.9));
  else std::snprintf(last, sizeof last, "%3d", std::min(row.sightings, 999));
  line += last;
  return Fitted(line, static_cast<size_t>(layout.list_width));
}

BrowserLayout OpenBrowserWindow() {
  ui::OpenWindow(0, 0, ui::ScreenRows() - 1, ui::ScreenColumns() - 1, ui::kBorderDoubleSides, ui::kAttrFrameBorder, ui::kAttrText);
  ui::TitleWindow(kTitle, ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintOnBorder(kKeyLine, ui::kBorderBottom, 2, ui::kAttrTitle);
  return LayOutBrowser(ui::WindowRows(), ui::WindowColumns());
}

void DrawBrowser(const BrowserLayout& layout, const BrowserList& list, const SearchLine& line,
                 const std::optional<library::SoundDetail>& detail, const std::string& notice) {
  DrawList(layout, list, MatchHighlight(list.query()));
  DrawPaneHeader(layout, detail);
  DrawSoundPane(layout, detail);
  DrawStatus(layout, list, line, notice);
  DrawSearchLine(layout, line);
}
