// export, dupes and stats.
#include <cstdio>

#include "commands.h"
#include "interchange/bank_file_lock.h"
#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "library_tool.h"

namespace library_tool {

namespace {

int CheckBankName(const std::string& path, std::ostream& err) {
  if (interchange::FormatOfPath(path)) return kExitSuccess;
  return Report(err, path + ": " + interchange::UnknownExtension(), kExitUsage);
}

}  // namespace

int RunExport(const std::string& library_option, const std::vector<std::string>& words,
              const std::string& into, int at, int limit, std::ostream& err) {
  std::vector<std::string> query = words;
  std::string out = into;
  if (into.empty()) {
    if (query.empty()) return Report(err, "export: no OUT bank file given", kExitUsage);
    out = query.back();
    query.pop_back();
  }
  if (int status = CheckBankName(out, err)) return status;
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string text;
  for (const std::string& word : query) text += (text.empty() ? "" : " ") + word;
  int room = kPatchCount - at;
  library::ExportedBank exported = library->Export(text, std::min(limit, room));
  if (!exported.ok()) return Report(err, (exported.failed ? "" : "query: ") + exported.error);

  // The bank is read, changed and replaced under its file's lock, the one tulvex-bank and the
  // Save screen take: another writer's change is waited for and then kept.
  interchange::BankFileLock lock;
  if (std::string problem = lock.Acquire(out); !problem.empty())
    return Report(err, out + ": " + problem + "; nothing written");
  PatchBankData bank{};
  interchange::PatchSet programs;
  if (!into.empty()) {
    interchange::ReadReport report = interchange::ReadBankFile(into, bank);
    if (!report.ok()) return Report(err, into + ": " + report.error);
    programs = report.held;
  }
  for (int i = 0; i < exported.count; ++i) {
    auto n = static_cast<size_t>(at + i);
    bank.records[n] = exported.bank.records[static_cast<size_t>(i)];
    bank.names[n] = exported.bank.names[static_cast<size_t>(i)];
    programs.set(n);
  }
  std::string done = "exported " + std::to_string(exported.count) +
                     (exported.count == 1 ? " sound" : " sounds") + " into patches " +
                     std::to_string(at) + "-" + std::to_string(at + exported.count - 1) + " of " + out;
  if (into.empty()) {
    if (std::string problem = interchange::WriteBankFile(out, bank, programs); !problem.empty())
      return Report(err, out + ": " + problem);
    return Report(err, done, kExitSuccess);
  }
  // Into a bank: its bytes before and after go into the journal, so that undo can put it back.
  std::vector<uint8_t> before, after;
  if (std::string problem = interchange::ReadFileBytes(into, before);
      !problem.empty())
    return Report(err, into + ": " + problem);
  if (std::string problem = interchange::EncodeBank(*interchange::FormatOfPath(into), bank,
                                                    programs, after);
      !problem.empty())
    return Report(err, into + ": " + problem);
  if (std::string problem = library->ReplaceBankFile(into, before, after, done, exported.count);
      !problem.empty())
    return Report(err, problem);
  return Report(err, done, kExitSuccess);
}

int RunDupes(const std::string& library_option, double within, std::ostream& out,
             std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string problem;
  std::vector<library::DupeGroup> groups = library->Dupes(within, problem);
  if (!problem.empty()) return Report(err, problem);
  std::string text;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) text += "\n";
    for (const library::SoundRow& row : groups[g].sounds) {
      char line[96];
      std::snprintf(line, sizeof line, "%-8s  %s  %3d  %5.2f\n", row.short_id.c_str(),
                    NameCells(row.name).c_str(), row.sightings, row.distance);
      text += line;
    }
  }
  out << text;
  return kExitSuccess;
}

int RunStats(const std::string& library_option, std::ostream& out, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  library::LibraryStats stats = library->Stats();
  if (!stats.ok()) return Report(err, stats.error);
  out << "library:   " << library->path() << "\n"
      << "sounds:    " << stats.sounds << "\n"
      << "sightings: " << stats.sightings << "\n"
      << "sources:   " << stats.sources << "\n"
      << "snapshots: " << stats.snapshots << "\n"
      << "tags:      " << stats.tags << "\n"
      << "size:      " << stats.database_bytes << " bytes";
  if (stats.sightings > 0) out << " (" << stats.database_bytes / stats.sightings << " a sighting)";
  out << "\n";
  return kExitSuccess;
}

}  // namespace library_tool
