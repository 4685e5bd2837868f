// import: bank files, folders and archives into the library, with a progress bar on a terminal
// and one summary line.
#include <chrono>
#include <cstdio>

#include "commands.h"
#include "library_tool.h"

namespace library_tool {

namespace {

constexpr int kBarWidth = 30;

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int RunImport(const std::string& library_option, const std::vector<std::string>& paths,
              bool terminal, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kCreate, err);
  if (!library) return kExitFailed;
  bool drawn = false;
  auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  library::ImportProgress progress = [&](int done, int total) {
    if (!terminal || total == 0) return;
    auto now = std::chrono::steady_clock::now();
    if (done < total && now - last < std::chrono::milliseconds(100)) return;
    last = now;
    std::string bar(static_cast<size_t>(kBarWidth * done / total), '#');
    bar.resize(kBarWidth, '.');
    char line[128];
    std::snprintf(line, sizeof line, "\rimporting file %d of %d [%s] ", done, total, bar.c_str());
    err << line << std::flush;
    drawn = true;
  };
  library::ImportSummary summary = library->Import(paths, progress);
  if (drawn) err << "\n";
  if (!summary.ok()) return Report(err, summary.error);
  for (const std::string& refusal : summary.refusals) Report(err, refusal);
  std::string line = Plural(summary.files_read, "file read", "files read") + ", " +
                     Plural(summary.patches_seen, "patch seen", "patches seen") + ", " +
                     Plural(summary.new_sounds, "new sound", "new sounds") + ", " +
                     std::to_string(summary.already_known) + " already known, " +
                     Plural(summary.files_refused, "file refused", "files refused");
  if (summary.files_skipped > 0)
    line += ", " + Plural(summary.files_skipped, "file", "files") + " imported before";
  Report(err, line);
  return summary.files_refused > 0 ? kExitFailed : kExitSuccess;
}

}  // namespace library_tool
