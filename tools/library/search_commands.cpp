// search and show: the sounds a query matches, one sound in full.
#include <cstdio>

#include "bank/field_conversion.h"
#include "bank/name_text.h"
#include "bank/parameter_table.h"
#include "commands.h"
#include "interchange/json_format.h"
#include "interchange/parameter_keys.h"
#include "library_tool.h"
#include "system/shown_text.h"

namespace library_tool {

namespace {

using interchange::Json;

std::string JoinTags(const library::SoundRow& row) {
  std::string text;
  for (const std::string& tag : row.tags) text += (text.empty() ? "" : " ") + sys::ShownText(tag);
  for (const std::string& tag : row.suggested_tags) text += (text.empty() ? "~" : " ~") + sys::ShownText(tag);
  return text;
}

Json RowJson(const library::SoundRow& row) {
  Json object = {{"id", library::SoundIdHex(row.id)},
                 {"short_id", row.short_id},
                 {"name", interchange::NameToJsonText(NameSlotOf(row.name))},
                 {"tags", row.tags},
                 {"suggested_tags", row.suggested_tags},
                 {"sightings", row.sightings},
                 {"favourite", row.favourite},
                 {"hidden", row.hidden}};
  if (row.distance >= 0) object["distance"] = row.distance;
  return object;
}

}  // namespace

int RunSearch(const std::string& library_option, const std::vector<std::string>& query, int limit,
              bool json, std::ostream& out, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string text;
  for (const std::string& word : query) text += (text.empty() ? "" : " ") + word;
  library::SearchResult result = library->Search(text, limit);
  if (result.failed) return Report(err, result.error);
  if (!result.ok()) return Report(err, "query: " + result.error, kExitUsage);
  if (json) {
    Json list = Json::array();
    for (const library::SoundRow& row : result.rows) list.push_back(RowJson(row));
    out << interchange::DumpJson(list);
    return kExitSuccess;
  }
  std::string lines;
  for (const library::SoundRow& row : result.rows) {
    char line[96];
    std::snprintf(line, sizeof line, "%-8s  %s  %3d  %c%c", row.short_id.c_str(),
                  NameCells(row.name).c_str(), row.sightings, row.favourite ? '*' : ' ',
                  row.hidden ? 'h' : ' ');
    lines += line;
    if (row.distance >= 0) {
      char distance[16];
      std::snprintf(distance, sizeof distance, "  %5.2f", row.distance);
      lines += distance;
    }
    std::string tags = JoinTags(row);
    if (!tags.empty()) lines += "  " + tags;
    lines += "\n";
  }
  out << lines;
  return kExitSuccess;
}

int RunShow(const std::string& library_option, const std::string& prefix, bool json,
            std::ostream& out, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
  if (!id) return kExitFailed;
  std::string problem;
  std::optional<library::SoundDetail> detail = library->Show(*id, problem);
  if (!detail) return Report(err, problem.empty() ? "no sound " + prefix : problem);
  const library::SoundRow& row = detail->sound;
  ParameterSet values = UnpackRecord(row.record);
  if (json) {
    Json object = RowJson(row);
    Json parameters = Json::object();
    for (int k = 0; k < kParameterCount; ++k)
      parameters[interchange::ParameterKeys()[static_cast<size_t>(k)]] = values[static_cast<size_t>(k)];
    object["parameters"] = parameters;
    Json seen = Json::array();
    for (const library::Sighting& sighting : detail->sightings) {
      Json entry = {{"name", interchange::NameToJsonText(NameSlotOf(sighting.name))},
                    {"program", sighting.program},
                    {"seen", sighting.seen}};
      if (sighting.kind == library::SourceKind::kInstrument) entry["snapshot"] = sighting.snapshot;
      else entry["source"] = sighting.source;
      seen.push_back(entry);
    }
    object["seen"] = seen;
    out << interchange::DumpJson(object);
    return kExitSuccess;
  }
  out << "Sound " << library::SoundIdHex(row.id) << "  \"" << NameCells(row.name) << "\""
      << (row.favourite ? "  favourite" : "") << (row.hidden ? "  hidden" : "") << "\n";
  std::string tags, suggested;
  for (const std::string& tag : row.tags) tags += " " + sys::ShownText(tag);
  for (const std::string& tag : row.suggested_tags) suggested += " " + sys::ShownText(tag);
  out << "Tags:" << (tags.empty() ? " none" : tags) << "\n";
  if (!suggested.empty()) out << "Suggested tags:" << suggested << "\n";
  char line[160];
  std::snprintf(line, sizeof line, "%-16s %-14s %-6s %5s  %s\n", "Group", "Parameter", "Range",
                "Value", "Key");
  out << line;
  for (int k = 0; k < kParameterCount; ++k) {
    std::snprintf(line, sizeof line, "%-16s %-14s %-6s %5d  %s\n",
                  ParameterTable[static_cast<size_t>(k)].group,
                  interchange::ParameterLabel(k).c_str(), interchange::ParameterRange(k).c_str(),
                  values[static_cast<size_t>(k)], interchange::ParameterKeys()[static_cast<size_t>(k)].c_str());
    out << line;
  }
  out << "Seen as:\n";
  std::string snapshots;
  for (const library::Sighting& sighting : detail->sightings) {
    std::snprintf(line, sizeof line, "  \"%s\"  program %2d  ", NameCells(sighting.name).c_str(),
                  sighting.program);
    out << line;
    if (sighting.kind == library::SourceKind::kInstrument) {
      out << "received from the instrument, snapshot " << sighting.snapshot;
      snapshots += (snapshots.empty() ? " " : ", ") + std::to_string(sighting.snapshot) +
                   " (program " + std::to_string(sighting.program) + ")";
    } else {
      out << sys::ShownText(sighting.source);
    }
    out << "  " << DateText(sighting.seen) << "\n";
  }
  out << "Snapshots:" << (snapshots.empty() ? " none" : snapshots) << "\n";
  return kExitSuccess;
}

}  // namespace library_tool
