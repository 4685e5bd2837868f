#include "screens/library/sound_pane.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "bank/field_conversion.h"
#include "bank/parameter_table.h"
#include "screens/library/browser_layout.h"
#include "screens/library/browser_glyphs.h"
#include "screens/library/envelope_sketch.h"
#include "screens/library/fitted_text.h"
#include "screens/library/parameter_columns.h"
#include "system/shown_text.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

// The pane's two columns of 19 rows, each a list of groups under their headings, as the form
// groups them: Poly Mod, LFO and the filter on the left; both oscillators, the mixer and glide
// (under no heading, as on the form) and the two envelopes on the right, each envelope on one
// line of its four values.
struct PaneGroup {
  const char* heading;  // "" for none
  int first, count;     // table indices
};
constexpr PaneGroup kLeftGroups[] = {{"Poly Mod", 0, 5}, {"LFO", 5, 6}, {"VCF Information", 25, 5}};
constexpr PaneGroup kRightGroups[] = {{"Oscillator A", 11, 6}, {"Oscillator B", 17, 6}, {"", 23, 2}};
constexpr int kLabelWidth = 14;
constexpr int kColumnWidth = 19;
// The first parameter of each envelope: attack, then decay, sustain, release.
constexpr int kVcfAttack = 30, kVcaAttack = 34;

// The form's label without its range ("Fil Env Amt   0-15" gives "Fil Env Amt").
std::string LabelText(const char* form_label) {
  std::string label(form_label);
  size_t range = label.find_last_of(' ');
  if (range != std::string::npos) label.erase(range);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DrawHeading(int row, int column, const char* heading) {
  ui::PrintAt(row, column, ui::kAttrEntry, Fitted(heading, kColumnWidth - 1));
}

// The groups from `row` down; the row after them.
int DrawGroups(std::span<const PaneGroup> groups, int row, int column, const ParameterSet& values) {
  for (const PaneGroup& group : groups) {
    if (*group.heading != '\0') DrawHeading(row++, column, group.heading);
    for (int index = group.first; index < group.first + group.count; ++index, ++row) {
      const Parameter& parameter = ParameterTable[static_cast<size_t>(index)];
      ui::PrintAt(row, column, ui::kAttrFrameBorder, Fitted(LabelText(parameter.form_label), kLabelWidth));
      char value[8];
      std::snprintf(value, sizeof value, "%3d ", values[static_cast<size_t>(index)]);
      ui::PrintAt(row, column + kLabelWidth, ui::kAttrText, value);
    }
  }
  return row;
}

// "Envelopes" over the letters of the four times, then a line for each envelope.
void DrawEnvelopeValues(int row, int column, const ParameterSet& values) {
  ui::PrintAt(row, column, ui::kAttrEntry, Fitted("Envelope A  D  S  R", kColumnWidth));
  const std::pair<const char*, int> envelopes[] = {{"VCF", kVcfAttack}, {"VCA", kVcaAttack}};
  for (const auto& [label, first] : envelopes) {
    ++row;
    ui::PrintAt(row, column, ui::kAttrFrameBorder, Fitted(label, 8));
    char text[16];
    std::snprintf(text, sizeof text, "%2d %2d %2d %2d", values[static_cast<size_t>(first)],
                  values[static_cast<size_t>(first + 1)], values[static_cast<size_t>(first + 2)],
                  values[static_cast<size_t>(first + 3)]);
    ui::PrintAt(row, column + 8, ui::kAttrText, text);
  }
}

std::string NamesLine(const library::SoundDetail& detail) {
  std::string line;
  std::vector<std::string> seen;
  for (const library::Sighting& sighting : detail.sightings) {
    std::string name = sighting.name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    line += (seen.size() == 1 ? "" : ", ") + name;
  }
  if (seen.empty()) line += "(none)";
  return line;
}

std::string SourcesLine(const library::SoundDetail& detail) {
  std::string line;
  std::vector<std::string> seen;
  for (const library::Sighting& sighting : detail.sightings) {
    std::string source = sighting.kind == library::SourceKind::kInstrument
                             ? "the instrument"
                             : sys::ShownText(BaseName(sighting.source));
    if (std::find(seen.begin(), seen.end(), source) != seen.end()) continue;
    seen.push_back(source);
    line += (seen.size() == 1 ? "" : ", ") + source;
  }
  return line;
}

// "Note: warm, for the slow songs (Jo Bloggs)"; a control character escaped, and a byte beyond
// ASCII (UTF-8 typed on the command line) as "?", which the cells of the kit cannot show.
std::string NoteLine(const library::SoundNote& note) {
  std::string line = "Note:";
  if (note.author.empty() && note.comment.empty()) return line + " (none)";
  if (!note.comment.empty()) line += " " + note.comment;
  if (!note.author.empty()) line += (note.comment.empty() ? " by " : " (") + note.author + (note.comment.empty() ? "" : ")");
  line = sys::ShownText(line);
  for (char& ch : line)
    if (static_cast<unsigned char>(ch) >= 0x7F) ch = '?';
  return line;
}

std::string TagsLine(const library::SoundRow& sound) {
  std::string line = "Tags:";
  for (const std::string& tag : sound.tags) line += " " + sys::ShownText(tag);
  if (!sound.suggested_tags.empty()) {
    line += "  Suggested:";
    for (const std::string& tag : sound.suggested_tags) line += " " + sys::ShownText(tag);
  }
  return line;
}

void DrawEnvelope(const BrowserLayout& layout, int column, const char* label,
                  const ParameterSet& values, int first) {
  ui::PrintAt(layout.envelope_label_row, column, ui::kAttrFrameBorder, label);
  std::vector<std::string> picture =
      SketchEnvelope(values[static_cast<size_t>(first)], values[static_cast<size_t>(first + 1)],
                     values[static_cast<size_t>(first + 2)], values[static_cast<size_t>(first + 3)],
                     layout.envelope_width, kEnvelopeRows);
  // A full cell in a colour of its own as well as its block, so that the curve shows in a font
  // without the block glyphs.
  for (int row = 0; row < kEnvelopeRows; ++row) {
    const std::string& cells = picture[static_cast<size_t>(row)];
    for (size_t at = 0; at < cells.size(); ++at) {
      const bool full = cells[at] == kSketchFullBlock, half = cells[at] == kSketchLowerHalf;
      const char shown = full ? Glyphs().full_block : half ? Glyphs().lower_half : ' ';
      ui::PrintAt(layout.envelope_row + row, column + static_cast<int>(at),
                  full ? ui::kAttrSketch : half ? ui::kAttrFrameBorder : ui::kAttrText, std::string(1, shown));
    }
  }
}

// A line under the list: its label, the divider, the text (cut with the cut mark).
void DrawLabelledLine(int row, const char* label, const std::string& text, size_t width) {
  ui::PrintAt(row, 0, ui::kAttrFrameBorder, label);
  ui::PrintAt(row, 5, ui::kAttrFrameBorder, std::string(1, Glyphs().separator));
  ui::PrintAt(row, 6, ui::kAttrText, Fitted(" " + text, width - 6));
}

}  // namespace

void DrawSoundPane(const BrowserLayout& layout, const std::optional<library::SoundDetail>& detail) {
  const size_t pane_width = static_cast<size_t>(layout.columns - layout.pane_column);
  const size_t list_width = static_cast<size_t>(layout.list_width);
  std::string blank_pane(pane_width, ' ');
  for (int row = kParameterRow; row <= layout.tags_row; ++row)
    ui::PrintAt(row, layout.pane_column, ui::kAttrText, blank_pane);
  std::string blank_left(list_width, ' ');
  for (int row = layout.names_row; row < layout.envelope_row + kEnvelopeRows; ++row)
    ui::PrintAt(row, 0, ui::kAttrText, blank_left);
  if (!detail) return;
  ParameterSet values = UnpackRecord(detail->sound.record);
  DrawGroups(kLeftGroups, kParameterRow, layout.pane_column, values);
  int row = DrawGroups(kRightGroups, kParameterRow, layout.pane_second_column, values);
  DrawEnvelopeValues(row, layout.pane_second_column, values);
  ui::PrintAt(layout.tags_row, layout.pane_column, ui::kAttrText, Fitted(TagsLine(detail->sound), pane_width));
  DrawLabelledLine(layout.names_row, "Names", NamesLine(*detail), list_width);
  DrawLabelledLine(layout.sources_row, "From", SourcesLine(*detail), list_width);
  ui::PrintAt(layout.notes_row, 0, ui::kAttrText, Fitted(NoteLine(detail->note), list_width));
  DrawEnvelope(layout, 0, "VCF Envelope", values, kVcfAttack);
  DrawEnvelope(layout, layout.vca_envelope_column, "VCA Envelope", values, kVcaAttack);
}
