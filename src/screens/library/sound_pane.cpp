#include "screens/library/sound_pane.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "bank/field_conversion.h"
#include "bank/parameter_table.h"
#include "screens/library/browser_layout.h"
#include "screens/library/envelope_sketch.h"
#include "system/shown_text.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

// Table indices of the two columns: Poly Mod, LFO, Oscillator A, Mixer and Glide on the left;
// Oscillator B, the filter and both envelopes on the right. 19 each.
constexpr std::array<int, 19> kLeftColumn = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                             10, 11, 12, 13, 14, 15, 16, 23, 24};
constexpr std::array<int, 19> kRightColumn = {17, 18, 19, 20, 21, 22, 25, 26, 27, 28,
                                              29, 30, 31, 32, 33, 34, 35, 36, 37};
constexpr int kLabelWidth = 14;

// The form's label without its range ("Fil Env Amt   0-15" gives "Fil Env Amt").
std::string LabelText(const char* form_label) {
  std::string label(form_label);
  size_t range = label.find_last_of(' ');
  if (range != std::string::npos) label.erase(range);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

std::string Fit(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  text.resize(width, ' ');
  return text;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DrawParameterColumn(const std::array<int, 19>& indices, int column,
                         const ParameterSet& values) {
  std::string group = ParameterTable[static_cast<size_t>(indices[0])].group;
  bool shade = false;
  for (size_t i = 0; i < indices.size(); ++i) {
    const Parameter& parameter = ParameterTable[static_cast<size_t>(indices[i])];
    if (group != parameter.group) {
      group = parameter.group;
      shade = !shade;
    }
    int row = kParameterRow + static_cast<int>(i);
    // Neighbouring groups in two shades, so that each group reads as one block.
    ui::PrintAt(row, column, shade ? ui::kAttrNameRuler : ui::kAttrFrameBorder,
                Fit(LabelText(parameter.form_label), kLabelWidth));
    char value[8];
    std::snprintf(value, sizeof value, "%3d ", values[static_cast<size_t>(indices[i])]);
    ui::PrintAt(row, column + kLabelWidth, ui::kAttrText, value);
  }
}

std::string NamesLine(const library::SoundDetail& detail) {
  std::string line = "Names:";
  std::vector<std::string> seen;
  for (const library::Sighting& sighting : detail.sightings) {
    std::string name = sighting.name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    line += (seen.size() == 1 ? " " : ", ") + name;
  }
  if (seen.empty()) line += " (none)";
  return line;
}

std::string SourcesLine(const library::SoundDetail& detail) {
  std::string line = "From:";
  std::vector<std::string> seen;
  for (const library::Sighting& sighting : detail.sightings) {
    std::string source = sighting.kind == library::SourceKind::kInstrument
                             ? "the instrument"
                             : sys::ShownText(BaseName(sighting.source));
    if (std::find(seen.begin(), seen.end(), source) != seen.end()) continue;
    seen.push_back(source);
    line += (seen.size() == 1 ? " " : ", ") + source;
  }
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
  for (int row = 0; row < kEnvelopeRows; ++row)
    ui::PrintAt(layout.envelope_row + row, column, ui::kAttrText, picture[static_cast<size_t>(row)]);
}

// The first parameter of each envelope: attack, then decay, sustain, release.
constexpr int kVcfAttack = 30, kVcaAttack = 34;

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
  DrawParameterColumn(kLeftColumn, layout.pane_column, values);
  DrawParameterColumn(kRightColumn, layout.pane_second_column, values);
  ui::PrintAt(layout.tags_row, layout.pane_column, ui::kAttrText, Fit(TagsLine(detail->sound), pane_width));
  ui::PrintAt(layout.names_row, 0, ui::kAttrText, Fit(NamesLine(*detail), list_width));
  ui::PrintAt(layout.sources_row, 0, ui::kAttrText, Fit(SourcesLine(*detail), list_width));
  DrawEnvelope(layout, 0, "VCF Envelope", values, kVcfAttack);
  DrawEnvelope(layout, layout.vca_envelope_column, "VCA Envelope", values, kVcaAttack);
}
