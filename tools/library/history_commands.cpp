// receive, history, snapshots and restore: the instrument's programs kept over time.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "commands.h"
#include "interchange/bank_file_lock.h"
#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "library_tool.h"
#include "midi/bank_transfer.h"
#include "midi/midi_interface.h"
#include "system/progress_meter.h"

namespace library_tool {

int RunReceive(const std::string& library_option, const MidiOptions& midi, bool terminal,
               std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kCreate, err, true);
  if (!library) return kExitFailed;
  if (!StartInterface(midi, err)) return kExitFailed;
  PatchBankData bank{};
  sys::ProgressMeter meter(err, terminal ? sys::TerminalColumns() : 0,
                          {"tulvex-library", "receiving", "program", kPatchCount});
  TransferResult result = ReceivePrograms(bank, [&](int program) { meter.Update(program + 1); });
  StopMidiInterface();
  meter.Finish(result.Succeeded(), "");
  if (!result.Succeeded()) return Report(err, DescribeTransferFailure(result));
  std::string problem;
  int snapshot = library->AddSnapshot(bank, static_cast<int64_t>(std::time(nullptr)), problem);
  if (snapshot == 0) return Report(err, problem);
  return Report(err, "received 100 programs as snapshot " + std::to_string(snapshot),
                kExitSuccess);
}

int RunHistory(const std::string& library_option, int program, std::ostream& out,
               std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string problem;
  std::vector<library::HistoryEntry> history = library->History(program, problem);
  if (!problem.empty()) return Report(err, problem);
  std::string text;
  for (const library::HistoryEntry& entry : history) {
    char line[96];
    std::snprintf(line, sizeof line, "%4d  %s  %-8s  %s\n", entry.snapshot,
                  DateText(entry.taken).c_str(), entry.short_id.c_str(),
                  NameCells(entry.name).c_str());
    text += line;
  }
  out << text;
  return kExitSuccess;
}

int RunSnapshots(const std::string& library_option, std::ostream& out, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string problem;
  std::vector<library::SnapshotInfo> snapshots = library->Snapshots(problem);
  if (!problem.empty()) return Report(err, problem);
  std::string text;
  for (const library::SnapshotInfo& snapshot : snapshots) {
    char line[64];
    std::snprintf(line, sizeof line, "%4d  %s  %3d programs\n", snapshot.id,
                  DateText(snapshot.taken).c_str(), snapshot.programs);
    text += line;
  }
  out << text;
  return kExitSuccess;
}

int RunRestore(const std::string& library_option, int snapshot, const std::string& out_path,
               std::ostream& err) {
  if (!interchange::FormatOfPath(out_path))
    return Report(err, out_path + ": " + interchange::UnknownExtension(), kExitUsage);
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string problem;
  std::optional<PatchBankData> bank = library->SnapshotBank(snapshot, problem);
  if (!bank) return Report(err, problem);
  // Under the bank file's lock, as every writer of a bank: a tulvex-bank set meanwhile is
  // waited for, rather than undone.
  interchange::BankFileLock lock;
  if (std::string refusal = lock.Acquire(out_path); !refusal.empty())
    return Report(err, out_path + ": " + refusal + "; nothing written");
  if (std::string failure = interchange::WriteBankFile(out_path, *bank); !failure.empty())
    return Report(err, out_path + ": " + failure);
  return Report(err, "snapshot " + std::to_string(snapshot) + " written to " + out_path,
                kExitSuccess);
}

}  // namespace library_tool
