// render and play: a patch heard on the software voice, an approximation of the instrument,
// without it.
#include "bank_tool.h"
#include "commands.h"
#include "voice/output/sound_output.h"
#include "voice/output/stop_signals.h"
#include "voice/output/wav_file.h"
#include "voice/render.h"

namespace bank_tool {

namespace {

// The rendering of patch n of `in`, or false after the one failure line.
bool RenderPatch(const std::string& in, int n, const voice::Listening& listening,
                 std::vector<float>& samples, int& status, std::ostream& err) {
  voice::ListeningPlan plan = voice::PlanOf(listening);
  if (!plan.error.empty()) {
    status = UsageError(err, plan.error);
    return false;
  }
  status = CheckExtension(err, in);
  if (status != kExitSuccess) return false;
  PatchBankData bank;
  status = kExitFailed;
  if (!LoadBank(err, in, bank)) return false;
  if (std::string empty = EmptyPatchesText(bank, {n}); !empty.empty()) {
    Report(err, in + ": " + empty);
    return false;
  }
  samples = voice::Render(bank.records[n], plan.performance);
  status = kExitSuccess;
  return true;
}

}  // namespace

int RunRender(const std::string& in, int n, const std::string& out,
              const voice::Listening& listening, std::ostream& err) {
  std::vector<float> samples;
  int status = kExitSuccess;
  if (!RenderPatch(in, n, listening, samples, status, err)) return status;
  if (std::string error = voice::WriteWavFile(out, samples); !error.empty())
    return Report(err, out + ": " + error);
  return kExitSuccess;
}

int RunPlay(const std::string& in, int n, const voice::Listening& listening, std::ostream& err) {
  std::vector<float> samples;
  int status = kExitSuccess;
  if (!RenderPatch(in, n, listening, samples, status, err)) return status;
  const std::atomic<bool>& stop = voice::StopOnSignals();
  const std::string error = voice::PlayUntilStopped(samples, stop);
  // Stopped by Ctrl-C: the status says so, whatever the interrupted device said.
  if (voice::StopSignal() != 0) return 128 + voice::StopSignal();
  if (!error.empty()) return Report(err, error);
  return kExitSuccess;
}

}  // namespace bank_tool
