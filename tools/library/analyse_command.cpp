// analyse: every sound's fingerprint taken where it is missing or stale, on every core, with the
// progress meter on a terminal and one summary line.
#include <optional>

#include "commands.h"
#include "library_tool.h"
#include "system/progress_meter.h"

namespace library_tool {

namespace {

// The summary line, or "" when there was nothing to take.
std::string Analysed(library::Library& library, int jobs, int64_t since, bool terminal,
                     std::ostream& err, bool& ok) {
  std::optional<sys::ProgressMeter> meter;
  library::AnalyseProgress progress = [&](int done, int total) {
    if (total == 0) return;
    if (!meter)
      meter.emplace(err, terminal ? sys::TerminalColumns() : 0,
                    sys::ProgressMeter::Counting{"tulvex-library", "analysing", "sound", total,
                                                 100'000});
    if (done < total) meter->Update(done + 1);
  };
  library::AnalyseSummary summary = library.Analyse(jobs, progress, since);
  if (meter) meter->Finish(summary.ok(), "");
  ok = summary.ok();
  if (!summary.ok()) {
    Report(err, summary.error);
    return "";
  }
  std::string line = std::to_string(summary.analysed) +
                     (summary.analysed == 1 ? " sound analysed, " : " sounds analysed, ") +
                     std::to_string(summary.current) + " up to date";
  if (summary.suggested > 0)
    line += ", " + std::to_string(summary.suggested) +
            (summary.suggested == 1 ? " tag suggested by sound" : " tags suggested by sound");
  return line;
}

}  // namespace

bool AnalyseNewSounds(library::Library& library, int64_t since, bool terminal, std::ostream& err) {
  // Quiet but for the meter: the import's or the receive's line is the summary.
  bool ok = true;
  Analysed(library, 0, since, terminal, err, ok);
  return ok;
}

int RunAnalyse(const std::string& library_option, int jobs, bool terminal, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  bool ok = true;
  std::string line = Analysed(*library, jobs, 0, terminal, err, ok);
  if (!ok) return kExitFailed;
  return Report(err, line, kExitSuccess);
}

}  // namespace library_tool
