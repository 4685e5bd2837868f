// render and play: a sound of the library heard on the software voice, an approximation of the
// instrument, without it.
#include "commands.h"
#include "library_tool.h"
#include "voice/output/sound_output.h"
#include "voice/output/stop_signals.h"
#include "voice/output/wav_file.h"
#include "voice/render.h"

namespace library_tool {

namespace {

// The records the ids name, in order; false after the one failure line.
bool RecordsOf(const std::string& library_option, const std::vector<std::string>& prefixes,
               std::vector<PatchRecord>& records, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return false;
  for (const std::string& prefix : prefixes) {
    std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
    if (!id) return false;
    std::string error;
    std::optional<library::SoundRow> row = library->Row(*id, error);
    if (!row) {
      Report(err, error.empty() ? "no sound " + prefix : error);
      return false;
    }
    records.push_back(row->record);
  }
  return true;
}

}  // namespace

int RunRender(const std::string& library_option, const std::string& id, const std::string& out,
              const voice::Listening& listening, std::ostream& err) {
  voice::ListeningPlan plan = voice::PlanOf(listening);
  if (!plan.error.empty()) return Report(err, plan.error, kExitUsage);
  std::vector<PatchRecord> records;
  if (!RecordsOf(library_option, {id}, records, err)) return kExitFailed;
  const std::vector<float> samples = voice::Render(records[0], plan.performance);
  if (std::string error = voice::WriteWavFile(out, samples); !error.empty())
    return Report(err, out + ": " + error);
  return kExitSuccess;
}

int RunPlay(const std::string& library_option, const std::vector<std::string>& ids,
            const voice::Listening& listening, std::ostream& err) {
  voice::ListeningPlan plan = voice::PlanOf(listening);
  if (!plan.error.empty()) return Report(err, plan.error, kExitUsage);
  std::vector<PatchRecord> records;
  if (!RecordsOf(library_option, ids, records, err)) return kExitFailed;
  const std::atomic<bool>& stop = voice::StopOnSignals();
  // One after the other, each rendered just before it plays.
  for (const PatchRecord& record : records) {
    const std::vector<float> samples = voice::Render(record, plan.performance);
    const std::string error = voice::PlayUntilStopped(samples, stop);
    // Stopped by Ctrl-C: the status says so, whatever the interrupted device said.
    if (voice::StopSignal() != 0) return 128 + voice::StopSignal();
    if (!error.empty()) return Report(err, error);
  }
  return kExitSuccess;
}

}  // namespace library_tool
