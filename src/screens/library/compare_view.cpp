#include "screens/library/compare_view.h"

#include <algorithm>
#include <cstdio>

#include "bank/parameter_table.h"
#include "interchange/parameter_keys.h"
#include "screens/library/browser_help.h"
#include "screens/library/envelope_sketch.h"
#include "screens/library/parameter_columns.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

constexpr const char* kTitle = "<<< Compare >>>";
constexpr const char* kKeys = "Enter Hear A Then B  a Hear A  b Hear B  Esc Back";
constexpr int kHeaderRow = 0, kColumnsRow = 1, kFirstParameterRow = 2;
// A column: the label, A's value, B's value, B - A.
constexpr int kLabelWidth = 13, kColumnWidth = 27;
constexpr int kSecondColumn = kColumnWidth;
constexpr int kEnvelopeColumn = 2 * kColumnWidth;
constexpr int kEnvelopeRows = 4;
// The first parameter of each envelope: attack, then decay, sustain, release.
constexpr int kVcfAttack = 30, kVcaAttack = 34;

std::string Fit(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  text.resize(width, ' ');
  return text;
}

std::string Trimmed(const std::string& name) { return name.substr(0, name.find_last_not_of(' ') + 1); }

void DrawColumn(const std::array<int, 19>& indices, int column, const library::SoundComparison& comparison) {
  std::string group = ParameterTable[static_cast<size_t>(indices[0])].group;
  bool shade = false;
  for (size_t i = 0; i < indices.size(); ++i) {
    const int k = indices[i];
    const Parameter& parameter = ParameterTable[static_cast<size_t>(k)];
    if (group != parameter.group) {
      group = parameter.group;
      shade = !shade;
    }
    const int row = kFirstParameterRow + static_cast<int>(i);
    const int a = comparison.a[static_cast<size_t>(k)], b = comparison.b[static_cast<size_t>(k)];
    // Neighbouring groups in two shades, as in the sound's pane.
    ui::PrintAt(row, column, shade ? ui::kAttrNameRuler : ui::kAttrFrameBorder,
                Fit(interchange::ParameterLabel(k), kLabelWidth));
    char values[32];
    if (a == b) std::snprintf(values, sizeof values, " %3d %3d      ", a, b);
    else std::snprintf(values, sizeof values, " %3d %3d %+4d ", a, b, b - a);
    ui::PrintAt(row, column + kLabelWidth, a == b ? ui::kAttrText : ui::kAttrEntry, values);
  }
}

void DrawEnvelope(int row, int width, const char* label, const ParameterSet& values, int first) {
  ui::PrintAt(row, kEnvelopeColumn, ui::kAttrFrameBorder, Fit(label, static_cast<size_t>(width)));
  std::vector<std::string> picture =
      SketchEnvelope(values[static_cast<size_t>(first)], values[static_cast<size_t>(first + 1)],
                     values[static_cast<size_t>(first + 2)], values[static_cast<size_t>(first + 3)],
                     width, kEnvelopeRows);
  for (int line = 0; line < kEnvelopeRows; ++line)
    ui::PrintAt(row + 1 + line, kEnvelopeColumn, ui::kAttrText, picture[static_cast<size_t>(line)]);
}

std::string SoundHeader(char letter, const library::SoundRow& sound) {
  return std::string(1, letter) + " " + sound.short_id + " " + Trimmed(sound.name);
}

}  // namespace

void DrawCompareView(const library::SoundRow& a, const library::SoundRow& b,
                     const library::SoundComparison& comparison, std::string_view status) {
  const int columns = ui::WindowColumns(), rows = ui::WindowRows();
  const std::string blank(static_cast<size_t>(columns), ' ');
  for (int row = 0; row < rows; ++row) ui::PrintAt(row, 0, ui::kAttrText, blank);
  ui::PrintAt(kHeaderRow, 0, ui::kAttrTitle, Fit(SoundHeader('A', a), kColumnWidth - 1));
  ui::PrintAt(kHeaderRow, kSecondColumn, ui::kAttrTitle, Fit(SoundHeader('B', b), kColumnWidth - 1));
  char distance[64];
  std::snprintf(distance, sizeof distance, "Distance %.2f", comparison.distance);
  ui::PrintAt(kHeaderRow, kEnvelopeColumn, ui::kAttrText, distance);
  const std::string heading = Fit("Parameter", kLabelWidth) + "   A   B  B-A";
  ui::PrintAt(kColumnsRow, 0, ui::kAttrTitle, Fit(heading, kColumnWidth - 1));
  ui::PrintAt(kColumnsRow, kSecondColumn, ui::kAttrTitle, Fit(heading, kColumnWidth - 1));
  char differ[64];
  std::snprintf(differ, sizeof differ, "%zu of %d differ", comparison.differing.size(), kParameterCount);
  ui::PrintAt(kColumnsRow, kEnvelopeColumn, ui::kAttrText, differ);
  DrawColumn(kLeftParameterColumn, 0, comparison);
  DrawColumn(kRightParameterColumn, kSecondColumn, comparison);
  // Each envelope of A above the same one of B, so that the two read as one against the other.
  const int width = std::max(8, columns - kEnvelopeColumn);
  DrawEnvelope(kFirstParameterRow, width, "VCF Envelope A", comparison.a, kVcfAttack);
  DrawEnvelope(kFirstParameterRow + 5, width, "VCF Envelope B", comparison.b, kVcfAttack);
  DrawEnvelope(kFirstParameterRow + 10, width, "VCA Envelope A", comparison.a, kVcaAttack);
  DrawEnvelope(kFirstParameterRow + 15, width, "VCA Envelope B", comparison.b, kVcaAttack);
  const int status_row = rows - 1;
  if (status.empty()) {
    ui::PrintAt(status_row, 0, ui::kAttrText, "Distance by " + comparison.basis);
    ui::PrintAt(status_row, columns - static_cast<int>(std::string_view(kKeys).size()), ui::kAttrTitle, kKeys);
  } else ui::PrintAt(status_row, 0, ui::kAttrEntry, Fit(std::string(status), static_cast<size_t>(columns)));
}

void RunCompareView(library::Library& library, const library::SoundRow& a, const library::SoundRow& b,
                    const HearSound& hear) {
  const library::SoundComparison comparison = library::CompareSounds(library, a, b);
  ui::OpenWindow(0, 0, ui::ScreenRows() - 1, ui::ScreenColumns() - 1, ui::kBorderDoubleSides,
                 ui::kAttrFrameBorder, ui::kAttrText);
  ui::TitleWindow(kTitle, ui::kTitleCentre, ui::kAttrTitle);
  const int category = ui::HelpCategory();
  ui::SetHelpCategory(kHelpCompareView);
  std::string status;
  for (;;) {
    DrawCompareView(a, b, comparison, status);
    status.clear();
    ui::HideCursor();
    const int code = ui::ReadKey();
    if (code == key::kEsc || code == key::kResize) break;
    const int letter = key::CharacterOf(code);
    if (code == key::kEnter) {
      if (!hear(a)) {
        // A plays on: B follows at the next key.
        DrawCompareView(a, b, comparison, "Hearing A: any key for B, Esc for no more");
        const int next = ui::ReadKey();
        if (next == key::kResize) break;
        if (next == key::kEsc) continue;
      }
      hear(b);
    } else if (letter == 'a' || letter == 'A') {
      hear(a);
    } else if (letter == 'b' || letter == 'B') {
      hear(b);
    }
  }
  ui::SetHelpCategory(category);
  ui::CloseWindow();
}
