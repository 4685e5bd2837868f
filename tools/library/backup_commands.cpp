// backup and check: a copy of the library while it is in use, and whether it is whole.
#include "commands.h"
#include "library_tool.h"

namespace library_tool {

int RunBackup(const std::string& library_option, const std::string& out_path, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  if (std::string problem = library->Backup(out_path); !problem.empty())
    return Report(err, problem);
  return Report(err, library->path() + " copied to " + out_path, kExitSuccess);
}

int RunCheck(const std::string& library_option, std::ostream& out, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  library::CheckReport report = library->Check();
  std::string checks = "integrity_check and " + std::to_string(report.checks) + " checks of its own";
  if (report.ok()) {
    out << library->path() << ": ok (" << checks << ")\n";
    return kExitSuccess;
  }
  std::string line;
  for (const std::string& fault : report.faults) line += (line.empty() ? "" : "; ") + fault;
  out << library->path() << ": " << report.faults.size()
      << (report.faults.size() == 1 ? " fault: " : " faults: ") << line << "\n";
  return kExitFailed;
}

}  // namespace library_tool
