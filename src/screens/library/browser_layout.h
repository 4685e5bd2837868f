#pragma once
// Where the library browser's parts lie inside its full-screen window (rows and columns of the
// window's inside, 23 x 78 on the standard screen): the search line on top, the list on the left
// with the sound's names, sources, a line left free and its envelopes under it, its parameters
// on the right, the status line at the bottom. A larger display gives the list more lines, and shares its extra width
// between the list (its name and tag columns, the envelopes under it) and the parameter pane.
#include <algorithm>

constexpr int kSearchRow = 0;
constexpr int kSearchColumn = 8;  // after "Search: "
constexpr int kHeaderRow = 1;
constexpr int kListRow = 2;
constexpr int kParameterRow = 2;  // the parameters, in two columns of 19
constexpr int kParameterLines = 19;
constexpr int kEnvelopeRows = 3;
// The inside of the window on the standard screen.
constexpr int kStandardInsideRows = 23, kStandardInsideColumns = 78;

struct BrowserLayout {
  int rows, columns;  // the window's inside
  int list_rows;
  int list_width;     // the list's lines, the separator in the column after them
  int name_width, tags_width;
  int names_row, sources_row, envelope_label_row, envelope_row;
  int note_row;  // under the sources: left blank for a line of the sound's own (its author, a comment)
  int envelope_width, vca_envelope_column;
  int pane_column, pane_second_column;
  int tags_row, status_row;
};

// The layout of a window whose inside is `rows` x `columns` (at least the standard 23 x 78).
constexpr BrowserLayout LayOutBrowser(int rows, int columns) {
  rows = std::max(rows, kStandardInsideRows);
  columns = std::max(columns, kStandardInsideColumns);
  const int extra_rows = rows - kStandardInsideRows;
  const int extra_columns = columns - kStandardInsideColumns;
  BrowserLayout layout{};
  layout.rows = rows;
  layout.columns = columns;
  layout.list_rows = 13 + extra_rows;
  // Half the extra width to the list: names of ten letters (a patch's) need little more, so the
  // name column takes at most ten more and the tags the rest.
  const int list_extra = extra_columns / 2;
  const int name_extra = std::min(list_extra / 2, 10);
  layout.list_width = 38 + list_extra;
  layout.name_width = 10 + name_extra;
  layout.tags_width = 11 + list_extra - name_extra;
  layout.names_row = kListRow + layout.list_rows;
  layout.sources_row = layout.names_row + 1;
  layout.note_row = layout.names_row + 2;
  layout.envelope_label_row = layout.names_row + 3;
  layout.envelope_row = layout.names_row + 4;
  layout.envelope_width = (layout.list_width - 2) / 2;
  layout.vca_envelope_column = layout.envelope_width + 2;
  layout.pane_column = layout.list_width + 1;
  const int pane_width = columns - layout.pane_column;
  layout.pane_second_column = layout.pane_column + 19 + (pane_width - 39) / 2;
  layout.tags_row = kParameterRow + kParameterLines;
  layout.status_row = rows - 1;
  return layout;
}
