// compare: two sounds side by side, the parameters that differ first.
#include <cstdio>

#include "bank/parameter_table.h"
#include "commands.h"
#include "interchange/parameter_keys.h"
#include "library/compare.h"
#include "library_tool.h"

namespace library_tool {

namespace {

void ParameterLine(std::ostream& out, int k, int a, int b) {
  char line[160];
  std::snprintf(line, sizeof line, "%-16s %-14s %5d %5d", ParameterTable[static_cast<size_t>(k)].group,
                interchange::ParameterLabel(k).c_str(), a, b);
  out << line;
  if (a != b) {
    std::snprintf(line, sizeof line, " %+5d", b - a);
    out << line;
  }
  out << "\n";
}

}  // namespace

int RunCompare(const std::string& library_option, const std::string& first,
               const std::string& second, std::ostream& out, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::optional<library::SoundRow> rows[2];
  const std::string* prefixes[2] = {&first, &second};
  for (int n = 0; n < 2; ++n) {
    std::optional<library::SoundId> id = ResolveSound(*library, *prefixes[n], err);
    if (!id) return kExitFailed;
    std::string problem;
    rows[n] = library->Row(*id, problem);
    if (!rows[n]) return Report(err, problem.empty() ? "no sound " + *prefixes[n] : problem);
  }
  library::SoundComparison comparison = library::CompareSounds(*library, *rows[0], *rows[1]);
  for (int n = 0; n < 2; ++n)
    out << (n == 0 ? "A " : "B ") << library::SoundIdHex(rows[n]->id) << "  \"" << NameCells(rows[n]->name)
        << "\"\n";
  char line[160];
  const size_t differing = comparison.differing.size();
  std::snprintf(line, sizeof line, "Distance: %.2f by %s; %zu of %d parameters differ\n",
                comparison.distance, comparison.basis.c_str(), differing, kParameterCount);
  out << line;
  std::snprintf(line, sizeof line, "%-16s %-14s %5s %5s %5s\n", "Group", "Parameter", "A", "B", "B-A");
  out << line;
  for (int k : comparison.differing)
    ParameterLine(out, k, comparison.a[static_cast<size_t>(k)], comparison.b[static_cast<size_t>(k)]);
  if (differing > 0 && differing < static_cast<size_t>(kParameterCount)) out << "The same:\n";
  for (int k = 0; k < kParameterCount; ++k)
    if (comparison.a[static_cast<size_t>(k)] == comparison.b[static_cast<size_t>(k)])
      ParameterLine(out, k, comparison.a[static_cast<size_t>(k)], comparison.b[static_cast<size_t>(k)]);
  return kExitSuccess;
}

}  // namespace library_tool
