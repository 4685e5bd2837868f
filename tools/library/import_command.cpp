// import: bank files, folders and archives into the library, with the progress meter on a
// terminal and one summary line.
#include <ctime>
#include <optional>

#include "commands.h"
#include "library_tool.h"
#include "system/progress_meter.h"

namespace library_tool {

namespace {

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int RunImport(const std::string& library_option, const std::vector<std::string>& paths,
              bool terminal, bool analyse, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kCreate, err);
  if (!library) return kExitFailed;
  // Files can come faster than a terminal is worth redrawing: ten drawings a second at most.
  std::optional<sys::ProgressMeter> meter;
  library::ImportProgress progress = [&](int done, int total) {
    if (!meter)
      meter.emplace(err, terminal ? sys::TerminalColumns() : 0,
                    sys::ProgressMeter::Counting{"tulvex-library", "importing", "file", total,
                                                 100'000});
    if (done < total) meter->Update(done + 1);
  };
  const int64_t started = static_cast<int64_t>(std::time(nullptr));
  library::ImportSummary summary = library->Import(paths, progress);
  if (meter) meter->Finish(summary.ok(), "");
  if (!summary.ok()) return Report(err, summary.error);
  for (const std::string& warning : summary.warnings) Report(err, warning);
  for (const std::string& refusal : summary.refusals) Report(err, refusal);
  std::string line = Plural(summary.files_read, "file read", "files read") + ", " +
                     Plural(summary.patches_seen, "patch seen", "patches seen") + ", " +
                     Plural(summary.new_sounds, "new sound", "new sounds") + ", " +
                     std::to_string(summary.already_known) + " already known, " +
                     Plural(summary.files_refused, "file refused", "files refused");
  if (summary.files_warned > 0)
    line += ", " + Plural(summary.files_warned, "file", "files") + " with warnings";
  if (summary.files_skipped > 0)
    line += ", " + Plural(summary.files_skipped, "file", "files") + " imported before";
  Report(err, line);
  if (analyse && summary.new_sounds > 0 && !AnalyseNewSounds(*library, started, terminal, err)) return kExitFailed;
  return summary.files_refused > 0 ? kExitFailed : kExitSuccess;
}

}  // namespace library_tool
