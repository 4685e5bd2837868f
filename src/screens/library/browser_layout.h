#pragma once
// Where the library browser's parts lie inside its full-screen window (rows and columns of the
// window's inside, 23 x 78): the search line on top, the list on the left with the sound's names,
// sources and envelopes under it, its parameters on the right, the status line at the bottom.
constexpr int kSearchRow = 0;
constexpr int kSearchColumn = 8;  // after "Search: "
constexpr int kHeaderRow = 1;
constexpr int kListRow = 2;
constexpr int kListRows = 13;
constexpr int kListWidth = 38;
constexpr int kNamesRow = 15;
constexpr int kSourcesRow = 16;
constexpr int kEnvelopeLabelRow = 17;
constexpr int kEnvelopeRow = 18;
constexpr int kEnvelopeRows = 4;
constexpr int kEnvelopeWidth = 18;
constexpr int kVcaEnvelopeColumn = 20;
constexpr int kPaneColumn = 39;       // the parameters, in two columns
constexpr int kPaneSecondColumn = 58;
constexpr int kParameterRow = 2;
constexpr int kTagsRow = 21;
constexpr int kStatusRow = 22;
constexpr int kInsideColumns = 78;
